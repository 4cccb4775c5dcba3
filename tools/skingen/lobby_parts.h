#pragma once

class QPainter;
class QPainterPath;
class QBrush;

// Painting steps of the lobby background, each over the whole 1024 x 700 canvas.
namespace skingen::lobby {

// Fills a piece of the outline and rims it with the ink line.
void fillPiece(QPainter& painter, const QPainterPath& piece, const QBrush& brush);

void drawPanel(QPainter& painter);
void drawPillars(QPainter& painter);
void drawHangings(QPainter& painter);
void drawTitle(QPainter& painter);
void drawMoonWindow(QPainter& painter);
void drawBrowserFrame(QPainter& painter);
void drawLanternHooks(QPainter& painter);
void drawInscription(QPainter& painter);
void drawNotice(QPainter& painter);
void drawRoof(QPainter& painter);

} // namespace skingen::lobby

#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Motifs shared by every piece of the skin.
namespace skingen {

// An auspicious cloud: a large curl between two small ones on a flowing base line, as a
// centre line to be stroked. size is the radius of the large curl.
QPainterPath cloudMotif(QPointF centre, qreal size, bool mirrored = false);

// Strokes a path as if carved: a dark cut below, a light edge above, the face in between.
void drawCarved(QPainter& painter, const QPainterPath& path, qreal width, const QColor& face,
                const QColor& shadow, const QColor& light);

// A running key (fret) border filling the band.
void drawFretBand(QPainter& painter, const QRectF& band, const QColor& line);

// A bevelled gold frame of the given width drawn inside outer.
void drawGoldFrame(QPainter& painter, const QRectF& outer, qreal width, qreal radius = 0);

// Text as a path centred in box (by its ink, not by the font's line box).
QPainterPath centredText(const QString& text, const QFont& font, const QRectF& box);

// Gold lettering with an ink outline and a drop shadow; weight thickens the strokes, since
// the only installed Chinese face has a single, light weight.
void drawGoldLettering(QPainter& painter, const QPainterPath& glyphs, qreal outline,
                       const QColor& top, const QColor& bottom, qreal weight = 0);

// Font used for every Chinese label; sizes are in pixels so the output does not depend on DPI.
QFont chineseFont(int pixelSize);

} // namespace skingen

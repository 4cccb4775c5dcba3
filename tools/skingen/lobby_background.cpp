/*
 * Builds the lobby picture in two independent passes: the art is painted with smooth edges, and a
 * hard mask of the outline then decides which pixels survive. Both are sized from the same logical
 * size and scale, which lets them be walked row by row together.
 */
#include "lobby_background.h"

#include "canvas.h"
#include "colours.h"
#include "layout.h"
#include "lobby_outline.h"
#include "lobby_parts.h"
#include "platform/devicepixels.h"

#include <QPainter>

namespace skingen {

namespace {

QImage paintArt(qreal scale)
{
    QImage art = makeCanvas(platform::ToDevice(lobby::kSize, scale), tone::ink);
    QPainter painter(&art);
    drawLogical(painter, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Later parts cover earlier ones. The hangings come first so that the panel hides the apron's
    // upper edge.
    lobby::drawHangings(painter);
    lobby::drawPanel(painter);
    lobby::drawPillars(painter);
    lobby::drawTitle(painter);
    lobby::drawMoonWindow(painter);
    lobby::drawBrowserFrame(painter);
    lobby::drawLanternHooks(painter);
    lobby::drawInscription(painter);
    lobby::drawNotice(painter);
    lobby::drawRoof(painter);
    // Painting has to be finished before addGrain changes the pixels directly.
    painter.end();
    addGrain(art, 3, scale);
    return art;
}

// Key colour wherever the mask is clear; the art is never blended into it.
QImage applyMask(const QImage& art, const QImage& mask)
{
    QImage out = art.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // One byte per pixel, read without a bounds check, so the mask must be at least as large
        // as the art.
        const uchar* inside = mask.constScanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            if (!inside[x])
                line[x] = kKey;
        }
    }
    return out;
}

} // namespace

QImage makeLobbyBackground(qreal scale)
{
    return applyMask(paintArt(scale), lobby::hardMask(scale, lobby::outlinePieces()));
}

} // namespace skingen

/*
 * Blends two colours channel by channel, alpha included, rounding to nearest: 10 and 20 at 0.25
 * give 13.
 */
#include "colours.h"

namespace skingen {

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    const auto lerp = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

} // namespace skingen

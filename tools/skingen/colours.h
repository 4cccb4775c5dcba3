#pragma once

#include <QColor>

namespace skingen {

// Pixels of exactly this colour become holes in the lobby window and are skipped when the
// game-mode strips are blitted.
inline constexpr QRgb kKey = 0xffff00ff;

// One palette for the whole skin: red lacquer with gold trims.
namespace tone {
inline constexpr QRgb ink = 0xff1c0507;
inline constexpr QRgb lacquerNight = 0xff2a0709;
inline constexpr QRgb lacquerDeep = 0xff420b0e;
inline constexpr QRgb lacquer = 0xff5a0f12;
inline constexpr QRgb lacquerBright = 0xff8b1a1a;
inline constexpr QRgb lacquerGlow = 0xffc0392b;
inline constexpr QRgb goldDeep = 0xff5e4014;
inline constexpr QRgb goldDark = 0xff96702c;
inline constexpr QRgb gold = 0xffd4a94a;
inline constexpr QRgb goldLight = 0xfff6e09a;
inline constexpr QRgb moon = 0xfffff1c8;
} // namespace tone

inline QColor colour(QRgb rgb, int alpha = 255)
{
    QColor c(rgb);
    c.setAlpha(alpha);
    return c;
}

// Linear blend from a (t = 0) to b (t = 1).
QColor mix(const QColor& a, const QColor& b, qreal t);

} // namespace skingen

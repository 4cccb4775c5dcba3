#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

// The demo Flash game as it shows on screen and in the profile (see demo/README.md for its
// colours).
namespace e2e {

inline constexpr QRgb kSky = 0xff12344d;
inline constexpr QRgb kMountains = 0xff1c4a66;
inline constexpr QRgb kGround = 0xff0a2030;
inline constexpr QRgb kTitle = 0xfffbe3a4;
inline constexpr QRgb kFirstClickColour = 0xff5fd068;
inline constexpr double kStageAspect = 800.0 / 500.0;
// The key lamp's colours after one, two and three key presses.
inline constexpr QRgb kKeyLampColours[] = {0xffb36bff, 0xff3dd6c4, 0xffff9f1c};

// Where the game's scenery is on screen, within area: the stage as the emulator drew it.
QRect StageOnScreen(const QImage& screen, const QRect& area);
// The stage once it is at least minimumWidth wide, within a minute; smaller otherwise.
QRect WaitForStage(const QRect& area, int minimumWidth);
// Whether the stage's pixels change between screenshots within the deadline.
bool Animates(const QRect& stage);
// Whether the key lamp shows on the stage, in any of its colours.
bool KeyLampLit(const QRect& stage);
// Pixels of the colour, give or take the rounding of the emulator's text drawing.
int CountColour(const QImage& screen, const QRect& area, QRgb colour);
int ChangedPixels(const QImage& before, const QImage& after, const QRect& area);

// The client's browser profile, under the test's data folder.
QString ProfileFolder();
// Whether the profile's local storage has written a key with this name, for any origin.
bool LocalStorageHolds(const QByteArray& key);

} // namespace e2e

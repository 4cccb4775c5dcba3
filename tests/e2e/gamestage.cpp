#include "gamestage.h"

#include "e2eharness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace e2e {

QRect StageOnScreen(const QImage& screen, const QRect& area)
{
    QRect stage;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb pixel = screen.pixel(x, y);
            if (pixel == kSky || pixel == kMountains || pixel == kGround)
                stage |= QRect(x, y, 2, 2);
        }
    }
    return stage;
}

QRect WaitForStage(const QRect& area, int minimumWidth)
{
    QRect stage;
    (void)QTest::qWaitFor(
        [&] {
            stage = StageOnScreen(Screenshot(), area);
            return stage.width() >= minimumWidth;
        },
        60000);
    return stage;
}

bool Animates(const QRect& stage)
{
    const QImage first = Screenshot();
    return QTest::qWaitFor([&] { return ChangedPixels(first, Screenshot(), stage) > 200; }, 10000);
}

bool KeyLampLit(const QRect& stage)
{
    const QImage screen = Screenshot();
    return std::any_of(std::begin(kKeyLampColours), std::end(kKeyLampColours),
                       [&](QRgb colour) { return CountColour(screen, stage, colour) > 200; });
}

int CountColour(const QImage& screen, const QRect& area, QRgb colour)
{
    constexpr int kTolerance = 2;
    const auto near = [colour](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(colour)) <= kTolerance &&
               std::abs(qGreen(pixel) - qGreen(colour)) <= kTolerance &&
               std::abs(qBlue(pixel) - qBlue(colour)) <= kTolerance;
    };
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(screen.pixel(x, y));
    }
    return count;
}

int ChangedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            changed += before.pixel(x, y) != after.pixel(x, y);
    }
    return changed;
}

QString ProfileFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vesk");
}

bool LocalStorageHolds(const QByteArray& key)
{
    QDirIterator files(ProfileFolder() + QStringLiteral("/browser/Local Storage"), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(key))
            return true;
    }
    return false;
}

} // namespace e2e

// Median time of one whole frame composition, as the main window does it at every paint:
// an off-screen surface, the frame of the mode, one copy to the target; at a device pixel
// ratio of 1 and of 2 (a 4K screen at 200 %), where the surface has four times the pixels.
// Run: QT_QPA_PLATFORM=offscreen build/bench/vesk-bench-drawframe [iterations]

#include "mainwnd/framepainting.h"
#include "skin/memdc.h"
#include "skin/skinimage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double MedianMilliseconds(int iterations, const std::function<void()>& work)
{
    work(); // the first run decodes and caches the pictures
    std::vector<qint64> samples;
    samples.reserve(static_cast<std::size_t>(iterations));
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(timer.nsecsElapsed());
    }
    std::nth_element(samples.begin(), samples.begin() + iterations / 2, samples.end());
    return static_cast<double>(samples[static_cast<std::size_t>(iterations / 2)]) / 1e6;
}

void Compose(QImage& screen, bool inGame)
{
    QPainter target(&screen);
    CMemDC2 memDC(&target, QRect(QPoint(0, 0), screen.deviceIndependentSize().toSize()));
    if (inGame)
        mainwnd::PaintGameFrame(memDC.Surface(), skin::LoadAppIcon(),
                                QStringLiteral("KivoOrvane【12】区"),
                                mainwnd::CaptionTitleFont(16));
    else
        mainwnd::PaintLobbyFrame(memDC.Surface());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    for (const int ratio : {1, 2}) {
        QImage lobby(1024 * ratio, 700 * ratio, QImage::Format_RGB32);
        QImage game(1920 * ratio, 1080 * ratio, QImage::Format_RGB32);
        lobby.setDevicePixelRatio(ratio);
        game.setDevicePixelRatio(ratio);
        std::printf("lobby 1024x700 at %d:      median %.3f ms over %d frames\n", ratio,
                    MedianMilliseconds(iterations, [&] { Compose(lobby, false); }), iterations);
        std::printf("game mode 1920x1080 at %d: median %.3f ms over %d frames\n", ratio,
                    MedianMilliseconds(iterations, [&] { Compose(game, true); }), iterations);
    }
    return 0;
}

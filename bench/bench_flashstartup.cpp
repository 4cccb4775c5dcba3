// How long the demo game page takes to show its first Flash frame, and how much memory the
// client's processes use once it plays. Run it once with the emulator and once without
// (VESK_RUFFLE_DIR pointing at an empty folder) to see what the emulator adds.
// Run, with the demo platform up and a display (VESK_RUFFLE_DIR=build/ruffle: the bench does
// not live beside the build's ruffle/ folder):
//   build/bench/vesk-bench-flashstartup http://127.0.0.1:18650/game.php?serverid=S12
// Use a throwaway HOME: the client's profile is written there.

#include "processes.h"

#include "platform/account.h"
#include "platform/processenvironment.h"
#include "platform/rendering.h"
#include "flash/flashscheme.h"
#include "webhost/webprofile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The demo game's sky.
constexpr QRgb kSky = 0xff12344d;
constexpr int kGiveUpMs = 30000;
constexpr int kSettleMs = 5000;
// Often enough to place the first frame, rarely enough not to slow the page down. Each look
// is a grab on the client's thread, which counts in its stalls: $VESK_BENCH_POLL_MS raises it
// to measure those alone.
const int kPollMs = qEnvironmentVariableIntValue("VESK_BENCH_POLL_MS") > 0
                        ? qEnvironmentVariableIntValue("VESK_BENCH_POLL_MS")
                        : 50;

bool ShowsTheGame(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8) {
            if (image.pixel(x, y) == kSky)
                return true;
        }
    }
    return false;
}

void ReportMemory()
{
    qint64 total = 0;
    for (const qint64 pid : ProcessTree(QCoreApplication::applicationPid())) {
        const qint64 pss = ProportionalSetKiB(pid);
        std::printf("  %-10s PSS %7.1f MiB\n", ProcessKind(pid).constData(), double(pss) / 1024.0);
        total += pss;
    }
    std::printf("all processes: PSS %.1f MiB\n", double(total) / 1024.0);
}

// When each of the page's files arrived, relative to the start of the navigation.
void ReportResources(QWebEnginePage* page, const std::function<void()>& done)
{
    page->runJavaScript(
        QStringLiteral("performance.getEntriesByType('resource').map(e => '  ' + "
                       "e.name.replace(/^.*\\//, '') + ': ' + Math.round(e.startTime) + ' - ' + "
                       "Math.round(e.responseEnd) + ' ms').join('\\n')"),
        [done](const QVariant& timings) {
            std::printf("resources (ms after the navigation started):\n%s\n",
                        qPrintable(timings.toString()));
            done();
        });
}

// The client's window must stay responsive while a game starts: its resizing and moving run
// on 20 ms timers of this thread. Watches how late such a timer comes at worst.
class StallWatch {
public:
    StallWatch()
    {
        QObject::connect(&m_ticker, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_ticker.start(20);
    }
    qint64 Longest() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char** argv)
{
    platform::PrepareProcessEnvironment();
    flash::RegisterFlashScheme();
    QApplication app(argc, argv);
    platform::ChooseRendering();
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk-bench-flashstartup <game page address>\n");
        return 2;
    }
    QWebEngineView view;
    view.setPage(new QWebEnginePage(webhost::MakeClientWebProfile(platform::Account(), &app), &view));
    view.resize(1280, 900);
    view.show();

    const StallWatch stalls;
    QElapsedTimer clock;
    qint64 loaded = -1;
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, [&] { loaded = clock.elapsed(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool shown =
            ShowsTheGame(view.grab().toImage().convertToFormat(QImage::Format_RGB32));
        if (!shown && clock.elapsed() < kGiveUpMs)
            return;
        poll.stop();
        std::printf("page loaded: %lld ms after the request\n", static_cast<long long>(loaded));
        if (shown)
            std::printf("first Flash frame: %lld ms after the request, %lld ms after the load\n",
                        static_cast<long long>(clock.elapsed()),
                        static_cast<long long>(clock.elapsed() - loaded));
        else
            std::printf("no Flash frame within %d ms\n", kGiveUpMs);
        QTimer::singleShot(kSettleMs, [&] {
            std::printf("longest gap between 20 ms ticks of the client's thread: %lld ms\n",
                        static_cast<long long>(stalls.Longest()));
            ReportMemory();
            ReportResources(view.page(), [&] { app.quit(); });
        });
    });
    clock.start();
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    poll.start(kPollMs);
    return app.exec();
}

// How long the cleaner's walk takes to empty a cache of 10,000 small files in nested folders,
// which is how long the window would stand still if the walk ran on its thread; and the
// longest the UI thread's event loop goes without a turn while the cleaner runs the same walk
// on its worker thread.
// Run: build/bench/vesk-bench-cacheremoval [rounds] 2>/dev/null
// The walk writes every removed path to the debug log; QT_LOGGING_RULES=vesk.cleaner.debug=false
// measures it without the log.

#include "cleaner/cleanuprun.h"
#include "cleaner/removalwalks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTopFolders = 10;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 100;
constexpr int kFileBytes = 2048;

// 10 x 10 folders of 100 files each, like a browser cache's hashed buckets.
bool BuildCache(const QString& root)
{
    const QByteArray content(kFileBytes, 'c');
    for (int top = 0; top < kTopFolders; ++top) {
        for (int sub = 0; sub < kSubFolders; ++sub) {
            const QString folder = QStringLiteral("%1/%2/%3").arg(root).arg(top).arg(sub);
            if (!QDir().mkpath(folder))
                return false;
            for (int file = 0; file < kFilesPerFolder; ++file) {
                QFile entry(QStringLiteral("%1/f_%2").arg(folder).arg(file, 4, 10, QChar(u'0')));
                if (!entry.open(QIODevice::WriteOnly) || entry.write(content) != kFileBytes)
                    return false;
            }
        }
    }
    return true;
}

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Runs the walk as the cleaner does and measures the longest gap between two turns of this
// thread's event loop meanwhile; the whole run's time goes to total.
double LongestEventLoopGap(const QByteArray& cache, double& total)
{
    CCleanupRun run;
    QEventLoop loop;
    QObject::connect(&run, &CCleanupRun::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    tick.setInterval(0);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.start();
    });
    QElapsedTimer whole;
    whole.start();
    sinceTick.start();
    tick.start();
    run.Start({{cleaner::CleanupStep::RunsOn::WorkerThread, [cache] {
                    cleaner::CleanerRemoval().EmptyFolder(cache);
                    return true;
                }}});
    loop.exec();
    total = static_cast<double>(whole.nsecsElapsed()) / 1e6;
    return static_cast<double>(longest) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int files = kTopFolders * kSubFolders * kFilesPerFolder;

    std::vector<double> onThisThread;
    std::vector<double> onWorker;
    std::vector<double> gaps;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir temporary;
        const QString cache = temporary.path() + QStringLiteral("/cache");
        if (!BuildCache(cache)) {
            std::fprintf(stderr, "cannot build the cache tree in %s\n", qPrintable(cache));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        cleaner::CleanerRemoval().EmptyFolder(QFile::encodeName(cache));
        onThisThread.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        if (!QDir(cache).isEmpty() || !BuildCache(cache)) {
            std::fprintf(stderr, "the walk left entries behind\n");
            return 1;
        }
        double total = 0;
        gaps.push_back(LongestEventLoopGap(QFile::encodeName(cache), total));
        onWorker.push_back(total);
    }
    std::printf("%d files in %d folders, median of %d rounds, debug log %s:\n", files,
                kTopFolders * (kSubFolders + 1), rounds,
                cleaner::lcRemoval().isDebugEnabled() ? "on" : "off");
    std::printf("  cleaner::CleanerRemoval().EmptyFolder on the calling thread: %.1f ms\n",
                Median(onThisThread));
    std::printf("  on the worker thread: %.1f ms in all, longest event loop gap %.2f ms\n",
                Median(onWorker), Median(gaps));
    return 0;
}

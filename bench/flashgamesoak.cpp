/*
 * Starts each installed browser on the game page in turn, then runs a loop on a ten-second grid:
 * wait, sample every player, write the row, carry out the action due at that second. An action is
 * therefore recorded with the sample after it. Player keeps what has to last between samples, and
 * PrintSoakSummary works from the returned samples alone. The waits keep Qt's event loop running,
 * which GameSite's HTTP server needs to answer the pages.
 */
#include "flashgamesoak.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// ActionAt is asked only at multiples of this and compares for equality, so the times below have
// to be multiples too: an action at 125 would never happen.
constexpr int kSampleSeconds = 10;
constexpr int kCycleSeconds = 300;
constexpr int kHideAt = 120; // seconds into each cycle
constexpr int kShowAt = 180;
constexpr int kReloadAt = 240; // in every third cycle
constexpr int kStartDeadlineMs = 60000;
// Samples this soon after an action show the action, not the play.
constexpr double kAfterActionMinutes = 0.5;
// The summary drops everything earlier and takes its starting memory from the minute that follows.
constexpr double kWarmUpMinutes = 5;

void XCommand(const QStringList& arguments)
{
    (void)Xdotool(arguments);
}

// A browser playing the game with a profile of its own.
struct Player {
    Browser browser;
    // Declared before the process, so destroyed after it: QProcess ends the browser before its
    // profile folder is removed.
    QTemporaryDir profile;
    QProcess process;
    // Total at the last sample; the next one subtracts it to get the use of one interval.
    double processorSeconds = 0;
    QString window; // Chromium's top-level window; the client answers its global keys.

    bool IsClient() const { return !browser.needsLoader; }
    void Hide() { HideBrowser(browser, window); }
    void Show() { ShowBrowser(browser, window); }
    // The client holds F5 system-wide, so Chromium gets its other reload key.
    void Reload()
    {
        if (IsClient())
            XCommand({QStringLiteral("key"), QStringLiteral("F5")});
        else
            XCommand({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                      QStringLiteral("key"), QStringLiteral("ctrl+r")});
    }
};

bool StartPlaying(Player& player, const GameSite& site)
{
    // Counted before the start, so that reports from a browser already playing don't pass for this
    // one's.
    const qsizetype reports = site.Origins().size();
    // Without a null device, QProcess would collect hours of browser output in memory.
    player.process.setStandardOutputFile(QProcess::nullDevice());
    player.process.setStandardErrorFile(QProcess::nullDevice());
    player.browser.start(player.process, player.profile.path(),
                         site.GameUrl(player.browser.needsLoader));
    // Each wait has its own deadline, so a failing start can take two minutes.
    if (!QTest::qWaitFor([&] { return site.Origins().size() > reports; }, kStartDeadlineMs) ||
        !QTest::qWaitFor(GameOnScreen, kStartDeadlineMs))
        return false;
    if (!player.IsClient()) {
        if (!LargestWindow(player.process.processId(), &player.window))
            return false;
    }
    // Leaves the processor time of starting up out of the first sample.
    player.processorSeconds = TreeProcessorSeconds(player.process.processId());
    return true;
}

// Hides at 120 s and shows at 180 s of each cycle. Second 840 is 240 s into cycle 2 (counted from
// 0), so it reloads; the next reload is at 1740, fifteen minutes later.
QString ActionAt(int second)
{
    const int inCycle = second % kCycleSeconds;
    if (inCycle == kHideAt)
        return QStringLiteral("hide");
    if (inCycle == kShowAt)
        return QStringLiteral("show");
    if (inCycle == kReloadAt && (second / kCycleSeconds) % 3 == 2)
        return QStringLiteral("reload");
    return {};
}

void Act(Player& player, const QString& action)
{
    if (action == QLatin1String("hide"))
        player.Hide();
    else if (action == QLatin1String("show"))
        player.Show();
    else if (action == QLatin1String("reload"))
        player.Reload();
}

// A negative value means not measured and leaves its CSV cell empty.
QString Field(double value)
{
    return value < 0 ? QString() : QString::number(value, 'f', 1);
}

} // namespace

// Returns an empty list when a browser doesn't start or the CSV file can't be opened. A sample has
// room for two browsers.
QList<SoakSample> Soak(const GameSite& site, const QList<Browser>& browsers, int minutes,
                       const QString& csvPath)
{
    // Held by pointer because a QProcess can be neither copied nor moved when the vector grows.
    std::vector<std::unique_ptr<Player>> players;
    for (const Browser& browser : browsers) {
        if (!browser.installed)
            continue;
        players.push_back(std::make_unique<Player>());
        players.back()->browser = browser;
        if (!StartPlaying(*players.back(), site)) {
            std::fprintf(stderr, "%s did not start playing\n", qPrintable(browser.name));
            return {};
        }
    }
    QFile csv(csvPath);
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(csvPath));
        return {};
    }
    QTextStream out(&csv);
    out << "minutes,hidden,event";
    for (const Browser& browser : browsers)
        out << ',' << browser.name << " PSS MiB," << browser.name << " CPU %";
    out << '\n';

    QList<SoakSample> samples;
    QElapsedTimer clock;
    clock.start();
    bool hidden = false;
    // The action taken after the previous sample, waiting to be recorded with the next.
    QString pending;
    for (int second = kSampleSeconds; second <= minutes * 60; second += kSampleSeconds) {
        // Waits for a point on the clock, not a fixed time, so delays don't add up: if sampling
        // and acting took 0.4 s, this waits 9.6 s.
        QTest::qWait(int(qMax<qint64>(0, second * 1000LL - clock.elapsed())));
        SoakSample sample;
        sample.minutes = second / 60.0;
        sample.hidden = hidden;
        sample.event = pending;
        for (size_t i = 0; i < players.size(); ++i) {
            Player& player = *players[i];
            const double used = TreeProcessorSeconds(player.process.processId());
            // 0.5 s used in the 10 s interval gives 5 %; a tree busy on several cores can pass 100
            // %.
            sample.cpu[i] = 100.0 * (used - player.processorSeconds) / kSampleSeconds;
            player.processorSeconds = used;
            sample.pss[i] = TreeProportionalMiB(player.process.processId());
        }
        samples << sample;
        out << QString::number(sample.minutes, 'f', 3) << ',' << int(sample.hidden) << ','
            << sample.event;
        for (int i = 0; i < 2; ++i)
            out << ',' << Field(sample.pss[i]) << ',' << Field(sample.cpu[i]);
        out << '\n';
        // Keeps the rows so far on disk if the run is broken off.
        out.flush();

        // Acting after sampling keeps the action out of the interval just measured: a hide at 120
        // s first shows in the row for 130 s.
        pending = ActionAt(second);
        for (const std::unique_ptr<Player>& player : players)
            Act(*player, pending);
        // A reload, or no action, leaves the windows as they were.
        if (!pending.isEmpty() && pending != QLatin1String("reload"))
            hidden = pending == QLatin1String("hide");
    }
    for (const std::unique_ptr<Player>& player : players)
        Stop(player->process);
    return samples;
}

void PrintSoakSummary(const QList<SoakSample>& samples, const QList<Browser>& browsers)
{
    if (samples.isEmpty())
        return;
    const double end = samples.last().minutes;
    // Play that no action of the last half minute disturbs.
    const auto quiet = [&](qsizetype index) {
        // Walks back from the sample itself: an event recorded at 130 s also rules out 140 and 150
        // s.
        for (qsizetype j = index;
             j >= 0 && samples[index].minutes - samples[j].minutes < kAfterActionMinutes; --j) {
            if (!samples[j].event.isEmpty())
                return false;
        }
        return true;
    };
    std::printf("\nsoak of %.0f min        PSS at 5 min   PSS at end   growth   CPU shown"
                " (first half / second half)   CPU hidden\n",
                end);
    for (int i = 0; i < browsers.size() && i < 2; ++i) {
        QList<double> early, late, shownFirst, shownSecond, hiddenCpu;
        for (qsizetype s = 0; s < samples.size(); ++s) {
            const SoakSample& sample = samples[s];
            if (sample.pss[i] < 0 || sample.minutes < kWarmUpMinutes)
                continue;
            // Memory is collected before the quiet test, so samples just after an action count
            // here; the median dampens them.
            if (sample.minutes < kWarmUpMinutes + 1)
                early << sample.pss[i];
            if (sample.minutes > end - 1)
                late << sample.pss[i];
            if (!quiet(s))
                continue;
            // Shown play is split midway between warm-up and end, at 32.5 min for a 60 min soak,
            // so that rising processor use shows as a difference.
            if (sample.hidden)
                hiddenCpu << sample.cpu[i];
            else
                (sample.minutes < (end + kWarmUpMinutes) / 2 ? shownFirst : shownSecond)
                    << sample.cpu[i];
        }
        const double before = Median(early);
        const double after = Median(late);
        // Growth from 200 to 210 MiB prints as +5.0 %; a zero start prints 0 instead of dividing
        // by it.
        std::printf("%-20s %9.0f MiB %9.0f MiB  %+5.1f %%   %5.1f %% / %5.1f %%   %26.1f %%\n",
                    qPrintable(browsers[i].name), before, after,
                    before > 0 ? 100.0 * (after / before - 1) : 0.0, Median(shownFirst),
                    Median(shownSecond), Median(hiddenCpu));
    }
}

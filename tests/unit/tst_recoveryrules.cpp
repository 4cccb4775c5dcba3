#include "webhost/recoveryrules.h"

#include <QTest>

using std::chrono::milliseconds;
using std::chrono::seconds;

Q_DECLARE_METATYPE(milliseconds)

namespace {

// A countdown whose window is shown from the start.
RetryCountdown ShownCountdown()
{
    RetryCountdown countdown;
    countdown.SetShown(true, milliseconds::zero());
    return countdown;
}

} // namespace

class tst_RecoveryRules : public QObject {
    Q_OBJECT

private slots:
    void waitsGrowWithEachFailureInARow();
    void successStartsAgainFromTheFirstStep();
    void newLoadCancelsTheWaitButKeepsTheCount();
    void waitRunsOnlyWhileShown_data();
    void waitRunsOnlyWhileShown();
    void rendererDeaths_data();
    void rendererDeaths();
};

void tst_RecoveryRules::waitsGrowWithEachFailureInARow()
{
    for (std::size_t step = 1; step < kRetrySteps.size(); ++step)
        QVERIFY(kRetrySteps[step] > kRetrySteps[step - 1]);

    RetryCountdown countdown = ShownCountdown();
    QCOMPARE(countdown.Remaining(seconds(1)), std::nullopt);
    // Each retry fails as soon as it is made; past the steps, the last repeats.
    QList<milliseconds> expected(kRetrySteps.begin(), kRetrySteps.end());
    expected << kRetrySteps.back() << kRetrySteps.back();
    milliseconds now = seconds(1);
    for (const milliseconds wait : expected) {
        countdown.Failed(now);
        QCOMPARE(countdown.Remaining(now), wait);
        QCOMPARE(countdown.Remaining(now + wait - milliseconds(1)), milliseconds(1));
        now += wait;
        QCOMPARE(countdown.Remaining(now), milliseconds::zero());
        // A late timer does not make the wait negative.
        QCOMPARE(countdown.Remaining(now + seconds(3)), milliseconds::zero());
        countdown.Cancel();
    }
}

void tst_RecoveryRules::successStartsAgainFromTheFirstStep()
{
    RetryCountdown countdown = ShownCountdown();
    countdown.Failed(seconds(0));
    countdown.Cancel();
    countdown.Failed(seconds(5));
    countdown.Succeeded();
    QCOMPARE(countdown.Remaining(seconds(6)), std::nullopt);

    countdown.Failed(seconds(100));
    QCOMPARE(countdown.Remaining(seconds(100)), milliseconds(kRetrySteps.front()));
}

void tst_RecoveryRules::newLoadCancelsTheWaitButKeepsTheCount()
{
    RetryCountdown countdown = ShownCountdown();
    countdown.Failed(seconds(0));
    // The player pressed the retry button before the wait was over.
    countdown.Cancel();
    QCOMPARE(countdown.Remaining(seconds(2)), std::nullopt);
    QCOMPARE(countdown.Remaining(seconds(50)), std::nullopt);

    countdown.Failed(seconds(3));
    QCOMPARE(countdown.Remaining(seconds(3)), milliseconds(kRetrySteps[1]));
}

// Each row: the window's changes (positive seconds: shown then, negative: hidden then), a
// failure at failedAt, and for how long the window had been shown since the failure at
// checkAt; -1 when it is hidden then.
void tst_RecoveryRules::waitRunsOnlyWhileShown_data()
{
    QTest::addColumn<QList<int>>("changes");
    QTest::addColumn<int>("failedAt");
    QTest::addColumn<int>("checkAt");
    QTest::addColumn<int>("shownFor");

    QTest::newRow("hidden the whole time") << QList<int>{-1} << 2 << 100 << -1;
    QTest::newRow("failed while hidden, counts from the showing")
        << QList<int>{-1, 50} << 2 << 52 << 2;
    QTest::newRow("hidden mid-wait keeps what is left") << QList<int>{1, -4, 200} << 2 << 200 << 2;
    QTest::newRow("hidden mid-wait, hidden still") << QList<int>{1, -4} << 2 << 200 << -1;
    QTest::newRow("several pauses") << QList<int>{1, -3, 10, -11, 20} << 2 << 21 << 3;
    QTest::newRow("shown twice counts once") << QList<int>{1, 3} << 2 << 6 << 4;
    QTest::newRow("due while shown, then hidden and shown")
        << QList<int>{1, -200, 300} << 2 << 300 << 198;
}

void tst_RecoveryRules::waitRunsOnlyWhileShown()
{
    QFETCH(QList<int>, changes);
    QFETCH(int, failedAt);
    QFETCH(int, checkAt);
    QFETCH(int, shownFor);

    RetryCountdown countdown;
    bool failed = false;
    for (const int change : changes) {
        const int at = std::abs(change);
        if (!failed && failedAt <= at) {
            countdown.Failed(seconds(failedAt));
            failed = true;
        }
        countdown.SetShown(change > 0, seconds(at));
    }
    if (!failed)
        countdown.Failed(seconds(failedAt));

    const std::optional<milliseconds> left = countdown.Remaining(seconds(checkAt));
    if (shownFor < 0)
        QCOMPARE(left, std::nullopt);
    else
        QCOMPARE(left, std::optional<milliseconds>(
                           std::max<milliseconds>(kRetrySteps[0] - seconds(shownFor), {})));
}

// Each row: the deaths, in seconds after the first, and whether each is reloaded.
void tst_RecoveryRules::rendererDeaths_data()
{
    QTest::addColumn<QList<qint64>>("deathsAt");
    QTest::addColumn<QList<bool>>("reloads");

    const qint64 window = kRendererDeathWindow.count();
    QTest::newRow("first death") << QList<qint64>{0} << QList<bool>{true};
    QTest::newRow("again within the window")
        << QList<qint64>{0, window - 1} << QList<bool>{true, false};
    QTest::newRow("again a window later") << QList<qint64>{0, window} << QList<bool>{true, true};
    QTest::newRow("a third soon after the second")
        << QList<qint64>{0, window / 2, window + 10} << QList<bool>{true, false, false};
    QTest::newRow("long after the failure page")
        << QList<qint64>{0, 1, 10 * window} << QList<bool>{true, false, true};
}

void tst_RecoveryRules::rendererDeaths()
{
    QFETCH(QList<qint64>, deathsAt);
    QFETCH(QList<bool>, reloads);

    // A clock that does not start at zero.
    const seconds start(1000);
    RendererDeaths deaths;
    for (qsizetype i = 0; i < deathsAt.size(); ++i) {
        const RendererDeathAction action = deaths.Died(start + seconds(deathsAt[i]));
        QCOMPARE(action == RendererDeathAction::Reload, reloads[i]);
    }
}

QTEST_GUILESS_MAIN(tst_RecoveryRules)
#include "tst_recoveryrules.moc"

/*
 * Tests two rules for the game window's place. PlaceSavedWindow takes a saved rectangle, the
 * screens, the primary screen and a minimum size, and returns where the window goes now;
 * RemembersGameWindow decides whether the present state is worth saving. Both get everything as
 * arguments, so screens that do not exist can be tried without opening a window.
 */
#include "mainwnd/windowplacement.h"

#include <QTest>

class tst_WindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void savedWindowsComeBackOnAVisibleScreen_data();
    void savedWindowsComeBackOnAVisibleScreen();
    void onlyTheShownGameWindowIsRemembered_data();
    void onlyTheShownGameWindowIsRemembered();
};

namespace {

// The smallest width and height a restored window gets, unless the screen itself is smaller.
const QSize kMinimum(1000, 620);
// A 1920×1080 primary screen with a panel at the bottom, and a 1280×1024 one to its right.
const QRect kPrimary(0, 0, 1920, 1050);
// Starts at x 1920, the first column past the primary screen, so the two touch without
// overlapping.
const QRect kRight(1920, 0, 1280, 1024);

} // namespace

void tst_WindowPlacement::savedWindowsComeBackOnAVisibleScreen_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("placed");

    // The primary screen stands first in these lists because the test passes screens.first() as
    // the primary.
    const QList<QRect> both = {kPrimary, kRight};
    const QList<QRect> primaryOnly = {kPrimary};
    QTest::newRow("inside the primary screen")
        << QRect(100, 80, 1100, 700) << both << QRect(100, 80, 1100, 700);
    QTest::newRow("inside the second screen")
        << QRect(2000, 100, 1100, 700) << both << QRect(2000, 100, 1100, 700);
    // No screen is left under the window, so its place is dropped and its size kept: (1920 - 1100)
    // / 2 = 410 and (1050 - 700) / 2 = 175.
    QTest::newRow("its screen went away: centred on the primary")
        << QRect(2000, 100, 1100, 700) << primaryOnly << QRect(410, 175, 1100, 700);
    // Of the 1100 columns 120 lie on the primary screen and 980 on the right one, so the right one
    // is chosen. Only x has to move, to that screen's left edge.
    QTest::newRow("mostly on the second screen: moved inside it")
        << QRect(1800, 50, 1100, 700) << both << QRect(1920, 50, 1100, 700);
    QTest::newRow("partly above and left of the screen")
        << QRect(-300, -40, 1100, 700) << primaryOnly << QRect(0, 0, 1100, 700);
    // Moved back just far enough to fit: 1920 - 1100 = 820 and 1050 - 700 = 350.
    QTest::newRow("partly below and right of the screen")
        << QRect(1500, 900, 1100, 700) << primaryOnly << QRect(820, 350, 1100, 700);
    QTest::newRow("bigger than the screen: the screen's size")
        << QRect(-10, -10, 2500, 1400) << primaryOnly << kPrimary;
    // The window grows to the minimum and keeps its corner, since 1000×620 from (50, 60) still
    // fits.
    QTest::newRow("smaller than the minimum: the minimum")
        << QRect(50, 60, 400, 300) << primaryOnly << QRect(50, 60, 1000, 620);
    // 920 + 1000 = 1920 and 430 + 620 = 1050, so the window ends exactly at the screen's edges and
    // must not be moved.
    QTest::newRow("the minimum, at the far corner")
        << QRect(920, 430, 1000, 620) << primaryOnly << QRect(920, 430, 1000, 620);
    // The size is raised to the minimum before it is limited to the screen; the other way round
    // the window would stick out of an 800×600 screen.
    QTest::newRow("a screen smaller than the minimum wins")
        << QRect(10, 10, 1000, 620) << QList<QRect>{QRect(0, 0, 800, 600)} << QRect(0, 0, 800, 600);
    // The screen's last column is 1919, so a window that starts at 1920 shares no pixel with it
    // and is centred like one whose screen is gone.
    QTest::newRow("touching the screen's edge from outside")
        << QRect(1920, 0, 1100, 700) << primaryOnly << QRect(410, 175, 1100, 700);
}

void tst_WindowPlacement::savedWindowsComeBackOnAVisibleScreen()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, placed);
    QCOMPARE(mainwnd::PlaceSavedWindow(saved, screens, screens.first(), kMinimum), placed);
}

void tst_WindowPlacement::onlyTheShownGameWindowIsRemembered_data()
{
    QTest::addColumn<bool>("inGame");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<Qt::WindowStates>("states");
    QTest::addColumn<bool>("remembered");

    const Qt::WindowStates normal = Qt::WindowNoState;
    QTest::newRow("normal game window") << true << true << normal << true;
    // The states are converted to Qt::WindowStates because the column holds the flags type, not
    // the single enum value.
    QTest::newRow("maximised game window")
        << true << true << Qt::WindowStates(Qt::WindowMaximized) << true;
    // WindowActive only tells that the window has the focus, so it must not make the state look
    // unusual.
    QTest::newRow("active counts as normal")
        << true << true << Qt::WindowStates(Qt::WindowActive) << true;
    QTest::newRow("lobby") << false << true << normal << false;
    QTest::newRow("hidden") << true << false << normal << false;
    QTest::newRow("minimised") << true << true << Qt::WindowStates(Qt::WindowMinimized) << false;
    // Both bits are set here, so the minimised one has to win over the maximised one.
    QTest::newRow("minimised from maximised")
        << true << true << (Qt::WindowMinimized | Qt::WindowMaximized) << false;
    QTest::newRow("full screen") << true << true << Qt::WindowStates(Qt::WindowFullScreen) << false;
}

void tst_WindowPlacement::onlyTheShownGameWindowIsRemembered()
{
    QFETCH(bool, inGame);
    QFETCH(bool, visible);
    QFETCH(Qt::WindowStates, states);
    QFETCH(bool, remembered);
    QCOMPARE(mainwnd::RemembersGameWindow(inGame, visible, states), remembered);
}

QTEST_APPLESS_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"

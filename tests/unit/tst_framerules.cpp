#include "mainwnd/framerules.h"

#include <QTest>

namespace {

const QSize kMinimum(1000, 620);

// Runs ticks the way the window does: each step starts from where the last one left it.
struct Drag {
    int zone;
    QRect window;
    mainwnd::ResizeState state;

    Drag(const QRect& start, const QPoint& press)
        : zone(mainwnd::BorderZoneAt(start, press, 6)),
          window(start), state{start, press - start.topLeft()}
    {
    }

    void MoveTo(const QPoint& cursor)
    {
        if (const auto step = mainwnd::ResizeTick(zone, window, cursor, state, kMinimum)) {
            window = step->window;
            state = {window, step->offset};
        }
    }
};

} // namespace

class tst_FrameRules : public QObject {
    Q_OBJECT

private slots:
    void zones_data();
    void zones();
    void bottomRightCornerSnapsToTheMinimumWidth();
    void leftEdgeStopsAtTheMinimum();
    void everyEdgeFollowsTheCursor_data();
    void everyEdgeFollowsTheCursor();
    void sizeRules_data();
    void sizeRules();
    void gameRegionTrimsTheTopCorners_data();
    void gameRegionTrimsTheTopCorners();
    void gameLayoutPositions();
};

void tst_FrameRules::zones_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("zone");

    // Window (100, 100) 1200 x 800: right edge x = 1300 and bottom y = 900 lie outside.
    QTest::newRow("top-left") << QPoint(100, 100) << 1;
    QTest::newRow("top-left inner corner") << QPoint(105, 105) << 1;
    QTest::newRow("top") << QPoint(106, 100) << 2;
    QTest::newRow("top-right") << QPoint(1294, 105) << 3;
    QTest::newRow("left") << QPoint(100, 106) << 4;
    QTest::newRow("right") << QPoint(1299, 500) << 6;
    QTest::newRow("bottom-left") << QPoint(100, 899) << 7;
    QTest::newRow("bottom") << QPoint(700, 894) << 8;
    QTest::newRow("bottom-right") << QPoint(1299, 899) << 9;
    QTest::newRow("inside") << QPoint(106, 106) << 0;
    QTest::newRow("right of the window") << QPoint(1300, 500) << 0;
    QTest::newRow("below the window") << QPoint(700, 900) << 0;
}

void tst_FrameRules::zones()
{
    QFETCH(QPoint, cursor);
    QFETCH(int, zone);
    QCOMPARE(mainwnd::BorderZoneAt(QRect(100, 100, 1200, 800), cursor, 6), zone);
}

void tst_FrameRules::bottomRightCornerSnapsToTheMinimumWidth()
{
    Drag drag(QRect(100, 100, 1200, 800), QPoint(1297, 897));
    QCOMPARE(drag.zone, 9);

    drag.MoveTo(QPoint(1247, 867));
    QCOMPARE(drag.window, QRect(100, 100, 1150, 770));

    // Left of the left edge plus 1000: exactly the minimum width, the height still follows.
    drag.MoveTo(QPoint(1090, 850));
    QCOMPARE(drag.window.width(), 1000);
    const int height = drag.window.height();
    drag.MoveTo(QPoint(1050, 880));
    QCOMPARE(drag.window.width(), 1000);
    QCOMPARE(drag.window.height(), height + 30);
    QCOMPARE(drag.window.topLeft(), QPoint(100, 100));
}

void tst_FrameRules::leftEdgeStopsAtTheMinimum()
{
    Drag drag(QRect(100, 100, 1200, 800), QPoint(102, 400));
    QCOMPARE(drag.zone, 4);

    drag.MoveTo(QPoint(202, 400));
    QCOMPARE(drag.window, QRect(200, 100, 1100, 800));
    drag.MoveTo(QPoint(298, 400));
    QCOMPARE(drag.window, QRect(296, 100, 1004, 800));
    // Within 1000 pixels of the right edge: the edge stays where the last tick left it.
    drag.MoveTo(QPoint(305, 400));
    QCOMPARE(drag.window, QRect(296, 100, 1004, 800));
    drag.MoveTo(QPoint(250, 400));
    QCOMPARE(drag.window, QRect(248, 100, 1052, 800));
}

void tst_FrameRules::everyEdgeFollowsTheCursor_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<QRect>("window");

    // From (100, 100) 1200 x 800, the cursor moved by `move` from the press point.
    QTest::newRow("1 top-left out")
        << QPoint(101, 101) << QPoint(-10, -20) << QRect(90, 80, 1210, 820);
    QTest::newRow("2 top up") << QPoint(600, 102) << QPoint(0, -15) << QRect(100, 85, 1200, 815);
    QTest::newRow("3 top-right out")
        << QPoint(1298, 101) << QPoint(10, -20) << QRect(100, 80, 1210, 820);
    QTest::newRow("4 left in") << QPoint(101, 400) << QPoint(30, 0) << QRect(130, 100, 1170, 800);
    QTest::newRow("6 right out") << QPoint(1298, 400) << QPoint(25, 0)
                                 << QRect(100, 100, 1225, 800);
    QTest::newRow("7 bottom-left out")
        << QPoint(101, 898) << QPoint(-10, 20) << QRect(90, 100, 1210, 820);
    QTest::newRow("8 bottom in") << QPoint(600, 898) << QPoint(0, -40)
                                 << QRect(100, 100, 1200, 760);
    QTest::newRow("9 bottom-right in")
        << QPoint(1298, 898) << QPoint(-50, -30) << QRect(100, 100, 1150, 770);
}

void tst_FrameRules::everyEdgeFollowsTheCursor()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(QRect, window);

    Drag drag(QRect(100, 100, 1200, 800), press);
    drag.MoveTo(press + move);
    QCOMPARE(drag.window, window);
    // Without a further move the next tick keeps the window where it is.
    drag.MoveTo(press + move);
    QCOMPARE(drag.window, window);
}

void tst_FrameRules::sizeRules_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("result"); // null: stays

    const QRect fullHd(0, 0, 1920, 1040);
    QTest::newRow("fits") << QRect(10, 10, 1200, 800) << fullHd << QRect();
    QTest::newRow("taller than the work area")
        << QRect(5, 5, 1920, 1080) << fullHd << QRect(0, 0, 1920, 1040);
    QTest::newRow("too small: centred at the minimum")
        << QRect(10, 10, 900, 600) << fullHd << QRect(460, 210, 1000, 620);
    QTest::newRow("too narrow only")
        << QRect(10, 10, 900, 700) << fullHd << QRect(460, 170, 1000, 700);
    // Lower than the minimum: the work area's height wins, no loop between the rules.
    QTest::newRow("low screen, full height")
        << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 600) << QRect();
    QTest::newRow("low screen, narrow")
        << QRect(0, 0, 800, 500) << QRect(0, 0, 800, 500) << QRect(-100, 0, 1000, 500);
}

void tst_FrameRules::sizeRules()
{
    QFETCH(QRect, window);
    QFETCH(QRect, workArea);
    QFETCH(QRect, result);

    const std::optional<QRect> moved = mainwnd::GameSizeRule(window, workArea, kMinimum);
    QCOMPARE(moved.value_or(QRect()), result);
    // Applying the rule again to its own result never asks for another move.
    if (moved)
        QVERIFY(!mainwnd::GameSizeRule(*moved, workArea, kMinimum));
}

void tst_FrameRules::gameRegionTrimsTheTopCorners_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QList<QPoint>>("removed");
    QTest::addColumn<QList<QPoint>>("kept");

    // Three one-pixel steps at a ratio of 1.
    QTest::newRow("1") << 1.0 << QSize(1024, 700)
                       << QList<QPoint>{{0, 0},    {2, 0},    {1, 1},    {0, 2},
                                        {1021, 0}, {1023, 0}, {1022, 1}, {1023, 2}}
                       << QList<QPoint>{{3, 0},    {2, 1},    {1, 2},    {0, 3},   {1020, 0},
                                        {1021, 1}, {1022, 2}, {1023, 3}, {0, 699}, {1023, 699}};
    // The same cut on device pixels: six steps of one, not three of two.
    QTest::newRow("2") << 2.0 << QSize(2048, 1400)
                       << QList<QPoint>{{0, 0},    {5, 0},    {4, 1},    {1, 4},   {0, 5},
                                        {2042, 0}, {2047, 0}, {2047, 5}, {2043, 1}}
                       << QList<QPoint>{{6, 0},    {5, 1},    {4, 2},    {1, 5},    {0, 6},
                                        {2041, 0}, {2042, 1}, {2047, 6}, {0, 1399}, {2047, 1399}};
    QTest::newRow("1.5") << 1.5 << QSize(1503, 1050)
                         << QList<QPoint>{{0, 0}, {4, 0}, {3, 1}, {0, 4}, {1498, 0}, {1502, 4}}
                         << QList<QPoint>{{5, 0}, {4, 1}, {0, 5}, {1497, 0}, {1498, 1}, {1502, 5}};
}

void tst_FrameRules::gameRegionTrimsTheTopCorners()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, client);
    QFETCH(QList<QPoint>, removed);
    QFETCH(QList<QPoint>, kept);

    const QRegion region = mainwnd::GameWindowRegion(client, ratio);
    for (const QPoint& point : removed)
        QVERIFY2(!region.contains(point),
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    for (const QPoint& point : kept)
        QVERIFY2(region.contains(point),
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
}

void tst_FrameRules::gameLayoutPositions()
{
    QCOMPARE(mainwnd::MenuButtonPosition(1920), QPoint(1782, 5));
    QCOMPARE(mainwnd::SysGroupPosition(1920), QPoint(1834, 0));
    QCOMPARE(mainwnd::LinkGroupPosition(1920), QPoint(1650, 5));
    QCOMPARE(mainwnd::GameBrowserArea(QSize(1920, 1040)), QRect(2, 28, 1916, 1010));
}

QTEST_GUILESS_MAIN(tst_FrameRules)
#include "tst_framerules.moc"

/*
 * Tests the zoom rules of mainwnd in two halves. Key and wheel input is turned into a
 * ClientAction, and ZoomAfter turns an action and a percentage into the next percentage, agreeing
 * with NextZoomStep and PreviousZoomStep. The percentages come from a fixed list of steps from 50
 * to 200, but the functions have to accept numbers off the list and outside its range as well.
 */
#include "mainwnd/zoomrules.h"

#include <QTest>

// Lets ClientAction be a test column. It has to stand outside any namespace and before the first
// use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(mainwnd::ClientAction)

using mainwnd::ClientAction;

class tst_ZoomRules : public QObject {
    Q_OBJECT

private slots:
    void stepsFromAnyPercentage_data();
    void stepsFromAnyPercentage();
    void stepsWalkTheWholeRangeAndStopAtItsEnds();
    void keysAndWheelAskForSteps_data();
    void keysAndWheelAskForSteps();
};

void tst_ZoomRules::stepsFromAnyPercentage_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("snapped");

    QTest::newRow("actual size") << 100 << 110 << 90 << 100;
    // 112 is 2 away from 110 and 13 away from 125, so it snaps down. Stepping does not snap first:
    // the next step from 112 is 125.
    QTest::newRow("between steps, nearer the lower") << 112 << 125 << 110 << 110;
    QTest::newRow("between steps, nearer the upper") << 120 << 125 << 110 << 125;
    // 105 is 5 away from both 100 and 110, and the tie goes to the lower step.
    QTest::newRow("halfway takes the lower") << 105 << 110 << 100 << 100;
    // There is no step below 50, so going down stays there, as going up stays at 200.
    QTest::newRow("smallest") << 50 << 67 << 50 << 50;
    QTest::newRow("largest") << 200 << 200 << 175 << 200;
    // Outside the range both directions lead to the nearest end, so even a step down from 10 gives
    // 50.
    QTest::newRow("below the range") << 10 << 50 << 50 << 50;
    QTest::newRow("zero") << 0 << 50 << 50 << 50;
    QTest::newRow("negative") << -300 << 50 << 50 << 50;
    QTest::newRow("above the range") << 500 << 200 << 200 << 200;
}

void tst_ZoomRules::stepsFromAnyPercentage()
{
    QFETCH(int, percent);
    QFETCH(int, next);
    QFETCH(int, previous);
    QFETCH(int, snapped);
    QCOMPARE(mainwnd::NextZoomStep(percent), next);
    QCOMPARE(mainwnd::PreviousZoomStep(percent), previous);
    QCOMPARE(mainwnd::SnapToZoomStep(percent), snapped);
    QCOMPARE(mainwnd::ZoomAfter(ClientAction::ZoomIn, percent), next);
    QCOMPARE(mainwnd::ZoomAfter(ClientAction::ZoomOut, percent), previous);
    QCOMPARE(mainwnd::ZoomAfter(ClientAction::ZoomReset, percent), 100);
    // An action that has nothing to do with zoom hands the percentage back as it is, without
    // snapping: 112 stays 112 and 500 stays 500.
    QCOMPARE(mainwnd::ZoomAfter(ClientAction::Refresh, percent), percent);
}

void tst_ZoomRules::stepsWalkTheWholeRangeAndStopAtItsEnds()
{
    const QList<int> browserSteps = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200};
    QList<int> upwards = {50};
    // The loop ends only on reaching 200 exactly. The assignment inside append both moves on and
    // records the step.
    for (int percent = 50; percent != 200;)
        upwards.append(percent = mainwnd::NextZoomStep(percent));
    QCOMPARE(upwards, browserSteps);
    QList<int> downwards = {200};
    // Prepending puts the downward walk in ascending order, so the same list serves both
    // directions.
    for (int percent = 200; percent != 50;)
        downwards.prepend(percent = mainwnd::PreviousZoomStep(percent));
    QCOMPARE(downwards, browserSteps);
}

void tst_ZoomRules::keysAndWheelAskForSteps_data()
{
    QTest::addColumn<bool>("wheel");
    // Holds a key code or a wheel delta, depending on the wheel column. The keys are cast to int
    // to match the column's type.
    QTest::addColumn<int>("keyOrDelta");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<ClientAction>("action");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+=") << false << int(Qt::Key_Equal) << ctrl << ClientAction::ZoomIn;
    // Shift is allowed beside Ctrl because many keyboards need it to type a plus. The keypad flag
    // is allowed too, while Alt and Meta turn the shortcut off.
    QTest::newRow("Ctrl+Shift++") << false << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier)
                                  << ClientAction::ZoomIn;
    QTest::newRow("Ctrl+keypad +")
        << false << int(Qt::Key_Plus) << (ctrl | Qt::KeypadModifier) << ClientAction::ZoomIn;
    QTest::newRow("Ctrl+-") << false << int(Qt::Key_Minus) << ctrl << ClientAction::ZoomOut;
    QTest::newRow("Ctrl+keypad -")
        << false << int(Qt::Key_Minus) << (ctrl | Qt::KeypadModifier) << ClientAction::ZoomOut;
    QTest::newRow("Ctrl+0") << false << int(Qt::Key_0) << ctrl << ClientAction::ZoomReset;
    QTest::newRow("= alone") << false << int(Qt::Key_Equal) << Qt::KeyboardModifiers()
                             << ClientAction::None;
    QTest::newRow("Ctrl+Alt+=") << false << int(Qt::Key_Equal) << (ctrl | Qt::AltModifier)
                                << ClientAction::None;
    QTest::newRow("Ctrl+Meta+0") << false << int(Qt::Key_0) << (ctrl | Qt::MetaModifier)
                                 << ClientAction::None;
    QTest::newRow("Ctrl+1") << false << int(Qt::Key_1) << ctrl << ClientAction::None;

    QTest::newRow("Ctrl+wheel away") << true << 120 << ctrl << ClientAction::ZoomIn;
    QTest::newRow("Ctrl+wheel towards") << true << -120 << ctrl << ClientAction::ZoomOut;
    // Only the sign of the delta counts, so 15 asks for one step in just as 120 does.
    QTest::newRow("Ctrl+Shift+wheel")
        << true << 15 << (ctrl | Qt::ShiftModifier) << ClientAction::ZoomIn;
    // A sideways turn has no vertical delta, and 0 must not be taken for either direction.
    QTest::newRow("Ctrl+sideways wheel") << true << 0 << ctrl << ClientAction::None;
    QTest::newRow("wheel alone") << true << 120 << Qt::KeyboardModifiers() << ClientAction::None;
}

void tst_ZoomRules::keysAndWheelAskForSteps()
{
    QFETCH(bool, wheel);
    QFETCH(int, keyOrDelta);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(ClientAction, action);
    QCOMPARE(wheel ? mainwnd::ZoomActionForWheel(keyOrDelta, modifiers)
                   : mainwnd::ZoomActionForKey(keyOrDelta, modifiers),
             action);
}

QTEST_APPLESS_MAIN(tst_ZoomRules)
#include "tst_zoomrules.moc"

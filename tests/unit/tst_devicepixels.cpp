// Where logical rectangles land on device pixels, and back, at the ratios desktops use.
#include "platform/devicepixels.h"

#include <QTest>

class tst_DevicePixels : public QObject {
    Q_OBJECT

private slots:
    void mapping_data();
    void mapping();
    void positionsFallInTheLogicalPixelThatHoldsThem();
};

void tst_DevicePixels::mapping_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("logical");
    QTest::addColumn<QRect>("device");

    QTest::newRow("1: unchanged") << 1.0 << QRect(295, 180, 148, 40) << QRect(295, 180, 148, 40);
    QTest::newRow("2: doubled") << 2.0 << QRect(903, 197, 44, 44) << QRect(1806, 394, 88, 88);
    // A left edge on half a device pixel starts at the next whole one; so does the right edge.
    QTest::newRow("1.5: odd origin") << 1.5 << QRect(295, 197, 148, 44) << QRect(443, 296, 222, 66);
    QTest::newRow("1.5: even origin")
        << 1.5 << QRect(294, 196, 148, 44) << QRect(441, 294, 222, 66);
    QTest::newRow("1.5: one pixel, odd") << 1.5 << QRect(1, 1, 1, 1) << QRect(2, 2, 1, 1);
    QTest::newRow("1.5: one pixel, even") << 1.5 << QRect(0, 0, 1, 1) << QRect(0, 0, 2, 2);
    QTest::newRow("1.5: odd width") << 1.5 << QRect(0, 0, 117, 19) << QRect(0, 0, 176, 29);
    QTest::newRow("1.25") << 1.25 << QRect(1, 2, 5, 4) << QRect(2, 3, 6, 5);
    // 3 * 1.1 is a hair above 3.3 in floating point; it must not reach the next pixel.
    QTest::newRow("1.1: product above") << 1.1 << QRect(10, 0, 10, 1) << QRect(11, 0, 11, 2);
    QTest::newRow("1.75") << 1.75 << QRect(1024, 700, 4, 4) << QRect(1792, 1225, 7, 7);
}

void tst_DevicePixels::mapping()
{
    QFETCH(qreal, ratio);
    QFETCH(QRect, logical);
    QFETCH(QRect, device);

    QCOMPARE(platform::ToDevice(logical, ratio), device);
    QCOMPARE(platform::ToDevice(logical.topLeft(), ratio), device.topLeft());
    // A picture of the logical size has as many device pixels as its rectangle at the origin.
    QCOMPARE(platform::ToLogical(platform::ToDevice(logical.size(), ratio), ratio), logical.size());
    // The device pixels map back onto exactly the logical rectangle: a shape cut on device
    // pixels is covered by a logical mask no larger than what was drawn.
    QCOMPARE(platform::LogicalCover(QRegion(device), ratio), QRegion(logical));
    // Each device pixel lies in the logical pixel that LogicalPixelAt names for it.
    for (const QPoint corner : {device.topLeft(), device.bottomRight()}) {
        QVERIFY(logical.contains(platform::LogicalPixelAt(QPointF(corner) / ratio)));
    }
    QVERIFY(!logical.contains(
        platform::LogicalPixelAt(QPointF(device.topLeft() - QPoint(1, 1)) / ratio)));
    QVERIFY(!logical.contains(
        platform::LogicalPixelAt(QPointF(device.bottomRight() + QPoint(1, 1)) / ratio)));
}

void tst_DevicePixels::positionsFallInTheLogicalPixelThatHoldsThem()
{
    // Rounding would put a position half way into a pixel into the next one.
    QCOMPARE(platform::LogicalPixelAt(QPointF(902.5, 10.5)), QPoint(902, 10));
    QCOMPARE(platform::LogicalPixelAt(QPointF(902.99, 0)), QPoint(902, 0));
    QCOMPARE(platform::LogicalPixelAt(QPointF(-0.5, 3)), QPoint(-1, 3));
}

QTEST_GUILESS_MAIN(tst_DevicePixels)
#include "tst_devicepixels.moc"

// Which pictures a screen's device pixel ratio gets, and how a picture made for another ratio
// is fitted to it.
#include "platform/devicepixels.h"
#include "skin/picturefit.h"
#include "skin/skinbitmap.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"
#include "skin/skinscale.h"

#include <QTest>

namespace {

constexpr QRgb kRed = 0xffc0392bu;

bool IsKey(QRgb pixel)
{
    return (pixel & 0xffffffu) == (kKeyColour & 0xffffffu);
}

} // namespace

class tst_SkinScale : public QObject {
    Q_OBJECT

private slots:
    void pictureScale_data();
    void pictureScale();
    void picturesForTheRatio_data();
    void picturesForTheRatio();
    void fittingKeepsTheOutlineHard();
};

void tst_SkinScale::pictureScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("below 1") << 0.75 << 1.0 << QString();
    QTest::newRow("1") << 1.0 << 1.0 << QString();
    QTest::newRow("a hair above 1, from a DPI") << 96.00001 / 96 << 1.0 << QString();
    QTest::newRow("1.25 takes the larger") << 1.25 << 1.5 << QStringLiteral("@1.5x");
    QTest::newRow("1.5") << 1.5 << 1.5 << QStringLiteral("@1.5x");
    QTest::newRow("1.75 takes the larger") << 1.75 << 2.0 << QStringLiteral("@2x");
    QTest::newRow("2") << 2.0 << 2.0 << QStringLiteral("@2x");
    QTest::newRow("beyond the largest") << 3.0 << 2.0 << QStringLiteral("@2x");
}

void tst_SkinScale::pictureScale()
{
    QFETCH(qreal, ratio);
    QFETCH(qreal, scale);
    QFETCH(QString, suffix);

    QCOMPARE(skin::PictureScaleFor(ratio), scale);
    QCOMPARE(skin::PictureSuffix(skin::PictureScaleFor(ratio)), suffix);
}

void tst_SkinScale::picturesForTheRatio_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("bitmap");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("logical");

    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5}) {
        QTest::addRow("lobby at %g", ratio)
            << IDB_LOBBY_BACKGROUND << false << ratio << QSize(1024, 700);
        QTest::addRow("close lantern at %g", ratio) << 219 << false << ratio << QSize(44, 44);
        QTest::addRow("window buttons at %g", ratio) << 176 << true << ratio << QSize(86, 28);
        QTest::addRow("links at %g", ratio) << 190 << true << ratio << QSize(117, 18);
    }
}

void tst_SkinScale::picturesForTheRatio()
{
    QFETCH(int, id);
    QFETCH(bool, bitmap);
    QFETCH(qreal, ratio);
    QFETCH(QSize, logical);

    QImage picture;
    if (bitmap)
        picture = skin::LoadSkinBitmap(id, ratio);
    else
        QVERIFY(skin::LoadSkinImage(&picture, id, ratio));
    // As many device pixels as the picture covers, marked so that Qt draws them 1:1.
    QCOMPARE(picture.size(), platform::ToDevice(logical, ratio));
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(platform::ToLogical(picture.size(), ratio), logical);
}

void tst_SkinScale::fittingKeepsTheOutlineHard()
{
    // Drawn for a ratio of 2: a key-coloured left half, art on the right.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(kRed);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 9; ++x)
            picture.setPixel(x, y, kKeyColour);
    }
    const QImage fitted = skin::FitPictureToRatio(picture, QSize(10, 10), 1.5, kKeyColour);
    QCOMPARE(fitted.size(), QSize(15, 15));
    QCOMPARE(fitted.devicePixelRatio(), 1.5);
    int keyed = 0;
    for (int y = 0; y < fitted.height(); ++y) {
        for (int x = 0; x < fitted.width(); ++x) {
            const QRgb pixel = fitted.pixel(x, y);
            // Either the key or the art: nothing blended between them.
            QVERIFY2(IsKey(pixel) || pixel == kRed,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(pixel, 0, 16).arg(x).arg(y)));
            keyed += IsKey(pixel) ? 1 : 0;
        }
    }
    // 9 of 20 columns are the key: about 6.75 of 15.
    QVERIFY(keyed == 6 * 15 || keyed == 7 * 15);

    // A picture already of the right size is taken as it is.
    const QImage same = skin::FitPictureToRatio(picture, QSize(10, 10), 2.0, kKeyColour);
    QCOMPARE(same.devicePixelRatio(), 2.0);
    QImage unmarked = same;
    unmarked.setDevicePixelRatio(1.0);
    QCOMPARE(unmarked, picture);
}

QTEST_GUILESS_MAIN(tst_SkinScale)
#include "tst_skinscale.moc"

/*
 * Checks the skin's basic drawing steps on small in-memory images: loading a picture by number,
 * copying a rectangle with or without a key colour, and painting through an off-screen buffer. The
 * copy tests start from a red destination and spell the result out with Letters(), so one short
 * string shows which pixels changed and which were kept. The buffer test instead watches single
 * pixels of its target before and after the buffer is destroyed. It reads the application palette,
 * so the program needs a GUI application.
 */
#include "skin/blit.h"
#include "skin/memdc.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

namespace {

// Written with alpha 0xff because pixel() returns opaque values for RGB32, and Letters() compares
// all 32 bits.
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kGreen = 0xff00ff00u;
constexpr QRgb kBlue = 0xff0000ffu;

QImage Filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every pixel of the image as a string of one letter each, row by row, for exact compares.
QString Letters(const QImage& image)
{
    QString rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            switch (image.pixel(x, y)) {
            case kRed:
                rows += u'R';
                break;
            case kGreen:
                rows += u'G';
                break;
            case kBlue:
                rows += u'B';
                break;
            case kKeyColour:
                rows += u'M';
                break;
            // Any blended or unexpected colour shows up as a question mark and so breaks the
            // comparison.
            default:
                rows += u'?';
            }
        }
        rows += u'|';
    }
    return rows;
}

} // namespace

class tst_SkinPrimitives : public QObject {
    Q_OBJECT

private slots:
    void loadSkinImage_data();
    void loadSkinImage();
    void loadSkinImageNullTarget();
    void blitBitmapCopiesTheSourceRectangle();
    void colourKeyedCopy_data();
    void colourKeyedCopy();
    void memDCCopiesOnceUnlessTold_data();
    void memDCCopiesOnceUnlessTold();
};

void tst_SkinPrimitives::loadSkinImage_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QSize>("size");

    QTest::newRow("lobby picture") << 194 << true << QSize(1024, 700);
    QTest::newRow("caption tile") << 227 << true << QSize(20, 28);
    // 176 exists as a BMP; this loader must not fall back to it.
    QTest::newRow("only a bitmap") << 176 << false << QSize();
    QTest::newRow("no such picture") << 4242 << false << QSize();
    // The result is true although no image comes out: it reports that the picture was found, not
    // that it could be decoded.
    QTest::newRow("bytes that do not decode") << 999 << true << QSize();
}

void tst_SkinPrimitives::loadSkinImage()
{
    QFETCH(int, id);
    QFETCH(bool, result);
    QFETCH(QSize, size);

    // Starts with a filled image so that a failed load which left the old picture in place would
    // be noticed.
    QImage image = Filled(3, 3, kRed);
    QCOMPARE(skin::LoadSkinImage(&image, id), result);
    // The target is emptied first, whatever follows.
    QCOMPARE(image.isNull(), size.isEmpty());
    if (!image.isNull()) {
        QCOMPARE(image.size(), size);
        QVERIFY(!image.hasAlphaChannel());
    }
    // A second load gives the same picture.
    QImage again;
    QCOMPARE(skin::LoadSkinImage(&again, id), result);
    QCOMPARE(again, image);
}

void tst_SkinPrimitives::loadSkinImageNullTarget()
{
    QVERIFY(!skin::LoadSkinImage(nullptr, 194));
}

void tst_SkinPrimitives::blitBitmapCopiesTheSourceRectangle()
{
    QImage source = Filled(4, 2, kGreen);
    source.setPixel(1, 0, kKeyColour);
    source.setPixel(2, 1, kBlue);
    QImage dc = Filled(4, 3, kRed);

    // Takes the 2 by 2 block at (1, 0) of the source, key and green above green and blue, and puts
    // it at (1, 1).
    skin::BlitBitmap(dc, source, 1, 1, 2, 2, 1, 0);
    // Copied unchanged, key colour included.
    QCOMPARE(Letters(dc), QStringLiteral("RRRR|RMGR|RGBR|"));

    QImage untouched = dc;
    // A null source must leave the destination as it was, in both variants.
    skin::BlitBitmap(dc, QImage(), 0, 0, 4, 3, 0, 0);
    skin::BlitBitmapColorKeyed(dc, QImage(), 0, 0, 4, 3, 0, 0, 4, 3, kKeyColour);
    QCOMPARE(dc, untouched);
}

void tst_SkinPrimitives::colourKeyedCopy_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all key: destination unchanged")
        << Filled(2, 2, kKeyColour) << QRect(0, 0, 2, 2) << "RRR|RRR|";
    QTest::newRow("no key: plain copy") << Filled(2, 2, kBlue) << QRect(1, 0, 2, 2) << "RBB|RBB|";

    QImage mixed = Filled(2, 2, kBlue);
    mixed.setPixel(0, 0, kKeyColour);
    mixed.setPixel(1, 1, kGreen);
    QTest::newRow("key pixels keep the destination") << mixed << QRect(0, 0, 2, 2) << "RBR|BGR|";
    // Two columns stretched to three repeat the first: key, key, blue above blue, blue, green. The
    // keyed pair leaves red in place.
    QTest::newRow("scaled up by nearest neighbour") << mixed << QRect(0, 0, 3, 2) << "RRB|BBG|";
    // Only (2, 1) lies inside the 3 by 2 destination. It receives the source's top-left pixel,
    // which is key, so nothing changes.
    QTest::newRow("clipped at the destination edge") << mixed << QRect(2, 1, 2, 2) << "RRR|RRR|";

    // Alpha is not part of the colour.
    QImage translucentKey(1, 1, QImage::Format_ARGB32);
    translucentKey.fill(0x00ff00ffu);
    QTest::newRow("key with zero alpha") << translucentKey << QRect(0, 0, 1, 1) << "RRR|RRR|";
}

void tst_SkinPrimitives::colourKeyedCopy()
{
    QFETCH(QImage, source);
    QFETCH(QRect, target);
    QFETCH(QString, expected);

    QImage dc = Filled(3, 2, kRed);
    QVERIFY(skin::BlitColorKeyed(dc, target.x(), target.y(), target.width(), target.height(),
                                 source, 0, 0, source.width(), source.height(), kKeyColour));
    QCOMPARE(Letters(dc), expected);

    QImage viaBitmap = Filled(3, 2, kRed);
    // The same copy through the other function, which takes the source before the target
    // rectangle. Both must give identical pixels.
    skin::BlitBitmapColorKeyed(viaBitmap, source, target.x(), target.y(), target.width(),
                               target.height(), 0, 0, source.width(), source.height(), kKeyColour);
    QCOMPARE(viaBitmap, dc);
}

void tst_SkinPrimitives::memDCCopiesOnceUnlessTold_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("copies on destruction") << true;
    QTest::newRow("copy flag cleared") << false;
}

void tst_SkinPrimitives::memDCCopiesOnceUnlessTold()
{
    QFETCH(bool, copy);

    QImage target = Filled(6, 4, kRed);
    QPainter painter(&target);
    {
        // Lives in its own block because the copy to the painter happens in the destructor, while
        // the painter must still be active.
        CMemDC2 memDC(&painter, QRect(0, 0, 4, 3));
        const QColor buttonFace = QGuiApplication::palette().color(QPalette::Button);
        QCOMPARE(memDC.Surface().size(), QSize(4, 3));
        // The buffer starts out filled with the palette's button colour, not with what the target
        // shows.
        QCOMPARE(memDC.Surface().pixel(2, 2), buttonFace.rgb());
        memDC.Surface().setPixel(0, 0, kBlue);
        memDC.m_bCopyOnDestroy = copy;
        // Nothing reaches the target while drawing goes on.
        QCOMPARE(target.pixel(0, 0), kRed);
    }
    painter.end();

    QCOMPARE(target.pixel(0, 0), copy ? kBlue : kRed);
    // The last pixel inside the 4 by 3 area was never drawn on, so a copy brings the button colour
    // there. This shows that the whole buffer is copied.
    QCOMPARE(target.pixel(3, 2) != kRed, copy);
    // The first column to the right of the area, and below it the first row underneath, must stay
    // red in both cases.
    QCOMPARE(target.pixel(4, 0), kRed);
    QCOMPARE(target.pixel(0, 3), kRed);
}

QTEST_MAIN(tst_SkinPrimitives)
#include "tst_skinprimitives.moc"

/*
 * Paints the main window's frames into off-screen images and compares single pixels with the
 * skin's own pictures and with fixed colours, so no window is shown. The helpers prepare a surface
 * in the palette's button colour, paint a game frame on it and work out which caption pixel
 * belongs at a given column. The caption fills rows 0 to 27; the border lines start at row 28.
 * Icon and title are found by difference, against the bare caption and against a frame without a
 * title.
 */
#include "mainwnd/framepainting.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// The alpha byte is ff because pixel() reports an RGB32 image as opaque.
constexpr QRgb kBlack = 0xff000000u;
constexpr QRgb kInner = 0xff2d2828u;

QImage Picture(int id)
{
    QImage image;
    skin::LoadSkinImage(&image, id);
    return image;
}

// The fill gives untouched pixels a known colour, by which the border test can tell that nothing
// was painted there.
QImage ButtonFaceSurface(int width, int height)
{
    QImage surface(width, height, QImage::Format_RGB32);
    surface.fill(QGuiApplication::palette().color(QPalette::Button));
    return surface;
}

// An empty title gives the same frame without its text, which iconAndTitle() uses as its
// reference.
QImage GameFrame(int width, int height, const QString& title = QStringLiteral("KivoOrvane"))
{
    QImage dc = ButtonFaceSurface(width, height);
    mainwnd::PaintGameFrame(dc, skin::LoadAppIcon(), title, mainwnd::CaptionTitleFont(16));
    return dc;
}

// The caption pixel that column x of a frame of this width should show in the given row:
// the left end, the tile repeated from x = 5, or the right end drawn over the last tile.
QRgb ExpectedCaptionPixel(int x, int row, int width)
{
    // Tested before the left end because the right end wins where they overlap. At width 6 only
    // column 0 is left end; at width 3 columns 0 to 2 show columns 2 to 4 of the right picture.
    if (x >= width - 5)
        return Picture(IDB_CAPTION_RIGHT).pixel(x - (width - 5), row);
    if (x < 5)
        return Picture(IDB_CAPTION_LEFT).pixel(x, row);
    // At x = 1005 the remainder of 1000 by 20 is 0, the start of the 51st tile; at x = 1018 it is
    // 13.
    return Picture(IDB_CAPTION_MIDDLE).pixel((x - 5) % 20, row);
}

} // namespace

class tst_FramePainting : public QObject {
    Q_OBJECT

private slots:
    void captionStripTiles_data();
    void captionStripTiles();
    void borderLinesAndCorners_data();
    void borderLinesAndCorners();
    void iconAndTitle();
    void lobbyFrameIsThePicture();
};

void tst_FramePainting::captionStripTiles_data()
{
    QTest::addColumn<int>("width");
    // 51 tiles at x = 5 ... 1005, the right end over 1019 ... 1023.
    QTest::newRow("1024: whole tiles") << 1024;
    // The right end covers 1025 to 1029. A tile starts at 1025 as well and would run on to 1044,
    // past the image.
    QTest::newRow("1030: last tile reaches past the edge") << 1030;
    QTest::newRow("6: one tile, under the right end") << 6;
    QTest::newRow("5: no tile, the ends overlap") << 5;
    QTest::newRow("3: no tile") << 3;
}

void tst_FramePainting::captionStripTiles()
{
    QFETCH(int, width);
    const QImage frame = GameFrame(width, 60);
    // Rows 0 and 27 lie above and below the icon and the title.
    for (const int row : {0, 27}) {
        for (int x = 0; x < width; ++x)
            QCOMPARE(frame.pixel(x, row), ExpectedCaptionPixel(x, row, width));
    }
}

// The outer line takes columns 0 and 1023 and row 699, the inner one columns 1 and 1022 and row
// 698. The points near the corners pin down which colour shows where the lines meet.
void tst_FramePainting::borderLinesAndCorners_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");

    // Frame of 1024 x 700.
    QTest::newRow("outer left top") << QPoint(0, 28) << kBlack;
    QTest::newRow("inner left top") << QPoint(1, 28) << kInner;
    QTest::newRow("outer left above bottom") << QPoint(0, 698) << kBlack;
    QTest::newRow("inner left stops above outer bottom") << QPoint(1, 699) << kBlack;
    QTest::newRow("inner left meets inner bottom") << QPoint(1, 698) << kInner;
    QTest::newRow("outer bottom from x = 0") << QPoint(0, 699) << kBlack;
    QTest::newRow("outer bottom middle") << QPoint(500, 699) << kBlack;
    QTest::newRow("inner bottom middle") << QPoint(500, 698) << kInner;
    QTest::newRow("outer right top") << QPoint(1023, 28) << kBlack;
    QTest::newRow("inner right top") << QPoint(1022, 28) << kInner;
    QTest::newRow("inner right ends at H - 2") << QPoint(1022, 698) << kInner;
    QTest::newRow("outer bottom under inner right") << QPoint(1022, 699) << kBlack;
    QTest::newRow("outer right bottom corner") << QPoint(1023, 699) << kBlack;
    QTest::newRow("outer right over inner bottom") << QPoint(1023, 698) << kBlack;
}

void tst_FramePainting::borderLinesAndCorners()
{
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    const QImage frame = GameFrame(1024, 700);
    QCOMPARE(frame.pixel(point), colour);
    // Inside the border the surface keeps its starting colour.
    QCOMPARE(frame.pixel(2, 28), QGuiApplication::palette().color(QPalette::Button).rgb());
    QCOMPARE(frame.pixel(512, 400), QGuiApplication::palette().color(QPalette::Button).rgb());
}

void tst_FramePainting::iconAndTitle()
{
    // The two frames differ in the title alone, so any pixel that differs between them belongs to
    // the text.
    const QImage withTitle = GameFrame(1024, 700);
    const QImage withoutTitle = GameFrame(1024, 700, QString());

    const QRect iconArea(3, 2, 20, 20);
    bool iconDrawn = false;
    for (int y = iconArea.top(); y <= iconArea.bottom(); ++y) {
        // One pixel unlike the bare caption is enough; the check does not depend on what the icon
        // looks like. Both loops include their end because right() and bottom() are the last
        // column and row inside the rectangle, 22 and 21.
        for (int x = iconArea.left(); x <= iconArea.right(); ++x)
            iconDrawn |= withTitle.pixel(x, y) != ExpectedCaptionPixel(x, y, 1024);
    }
    QVERIFY(iconDrawn);
    QCOMPARE(withTitle.copy(0, 0, 36, 28), withoutTitle.copy(0, 0, 36, 28));

    // The title is white, starts at x = 36 and stays in the caption.
    int whitePixels = 0;
    // Starts as a null rectangle, and uniting it with each differing pixel grows it to the title's
    // bounding box.
    QRect changed;
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (withTitle.pixel(x, y) == withoutTitle.pixel(x, y))
                continue;
            changed |= QRect(x, y, 1, 1);
            // Smoothed glyph edges are not pure white and are left out, hence a modest lower limit
            // instead of an exact count.
            whitePixels += withTitle.pixel(x, y) == 0xffffffffu;
        }
    }
    QVERIFY(whitePixels > 20);
    // The two spare columns leave room for the blank space a first glyph may have on its left.
    QVERIFY2(changed.left() >= 36 && changed.left() <= 38,
             qPrintable(QString::number(changed.left())));
    QVERIFY(changed.top() >= 5);
    // The 672 rows below the caption, 700 less 28, must not change with the title.
    QCOMPARE(withTitle.copy(0, 28, 1024, 672), withoutTitle.copy(0, 28, 1024, 672));
}

void tst_FramePainting::lobbyFrameIsThePicture()
{
    QImage dc = ButtonFaceSurface(1024, 700);
    QVERIFY(mainwnd::PaintLobbyFrame(dc));
    // Image equality includes the size, so the picture must be 1024 x 700 and cover the whole
    // surface.
    QCOMPARE(dc, Picture(IDB_LOBBY_BACKGROUND));
}

QTEST_MAIN(tst_FramePainting)
#include "tst_framepainting.moc"

// Every committed skin picture, at each scale it is drawn for, against the inventory the
// window relies on: file kind, size, pixel format, and where the key colour may and may not
// appear.
#include "platform/devicepixels.h"
#include "skin/skinscale.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QtEndian>
#include <QtTest>

namespace {

// Holds no alpha, while a loaded RGB32 pixel reads back as 0xffff00ff. Compare through isKey(),
// which masks the top byte.
constexpr QRgb kKey = 0xff00ff;

enum class Kind { Png, Bmp24, Bmp4, IconPng };

QString skinPath(int id, const char* suffix, qreal scale = 1.0)
{
    return QStringLiteral(":/skin/%1%2.%3")
        .arg(id)
        .arg(skin::PictureSuffix(scale), QLatin1String(suffix));
}

QString skinPng(int id, qreal scale = 1.0)
{
    return skinPath(id, "png", scale);
}

// Expected areas use the platform's own conversion, so the tests hold no second rounding rule for
// fractional scales.
QRect device(const QRect& logical, qreal scale)
{
    return platform::ToDevice(logical, scale);
}

QSize device(const QSize& logical, qreal scale)
{
    return platform::ToDevice(logical, scale);
}

// A file that cannot be opened comes back empty; fileFormat() reports that as missing, and both
// header readers reject it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One pixel format for PNG and BMP alike, with alpha reading as 0xff, so pixels can be compared as
// whole values. A picture that fails to load stays null, and callers have to check for that.
QImage load(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

bool isKey(QRgb pixel)
{
    return (pixel & 0xffffff) == kKey;
}

// A colour between the key and the art: what an anti-aliased edge into magenta produces.
bool isPinkish(QRgb pixel)
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    // Red and blue must both stand more than 60 above green. Magenta mixed half and half with grey
    // 80 gives about (167, 40, 167), a gap of 127, and is caught. The key itself also passes, so
    // callers rule it out first.
    return r - g > 60 && b - g > 60 && b > 100;
}

// QRect's right() and bottom() are the last column and row inside it, hence the <= in the loops.
// The area must lie within the image; an empty one counts 0.
int keyCount(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isKey(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Skin pixels that touch a key pixel but are tinted towards it.
int pinkFringePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (isKey(p) || !isPinkish(p))
                continue;
            // Only the four direct neighbours count, and those outside the image are skipped.
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint n(x + d.x(), y + d.y());
                if (image.rect().contains(n) && isKey(image.pixel(n))) {
                    ++count;
                    // One key neighbour is enough; without the break, a pixel in a notch would be
                    // counted several times.
                    break;
                }
            }
        }
    }
    return count;
}

// Mean luma of the pixels that are not the key colour.
double meanLuma(const QImage& image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The key has a luma of about 105 itself, so including it would pull pictures with
            // large keyed areas towards that value and hide the difference between states.
            if (isKey(p))
                continue;
            sum += 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
            ++count;
        }
    }
    // A null or wholly keyed image has nothing to average and gives 0.
    return count ? sum / count : 0;
}

struct PngHeader {
    bool valid = false;
    QSize size;
    int bitDepth = 0;
    int colourType = 0;
    bool hasTransparencyChunk = false;
};

// Walks the chunks of the raw file instead of asking QImage, because decoding hides how the pixels
// were stored. Damaged or foreign data leaves valid false.
PngHeader readPngHeader(const QByteArray& data)
{
    PngHeader header;
    if (!data.startsWith("\x89PNG\r\n\x1a\n"))
        return header;
    qsizetype pos = 8;
    // Each chunk starts with a four-byte big-endian length and a four-byte type; both must be
    // present before they are read.
    while (pos + 8 <= data.size()) {
        const quint32 length = qFromBigEndian<quint32>(data.constData() + pos);
        const QByteArray type = data.mid(pos + 4, 4);
        const char* body = data.constData() + pos + 8;
        // The IHDR body is 13 bytes. Both its stated length and the bytes really there are checked
        // before the fixed offsets are used.
        if (type == "IHDR" && length >= 13 && pos + 8 + 13 <= data.size()) {
            header.size =
                QSize(int(qFromBigEndian<quint32>(body)), int(qFromBigEndian<quint32>(body + 4)));
            header.bitDepth = quint8(body[8]);
            header.colourType = quint8(body[9]);
            // IHDR must be the first chunk, directly after the eight signature bytes.
            header.valid = pos == 8;
        }
        if (type == "tRNS")
            header.hasTransparencyChunk = true;
        if (type == "IEND")
            break;
        // Length, type and checksum take 12 bytes besides the body, so IHDR at 8 leads to the next
        // chunk at 8 + 12 + 13 = 33.
        pos += 12 + qsizetype(length);
    }
    return header;
}

struct BmpHeader {
    bool valid = false;
    QSize size;
    int bitCount = 0;
    QList<QRgb> palette;
};

// Reads the 14-byte file header's mark and the 40-byte info header behind it, then the palette if
// the depth calls for one. All numbers are little-endian.
BmpHeader readBmpHeader(const QByteArray& data)
{
    BmpHeader header;
    constexpr int kInfoStart = 14;
    // 54 bytes cover both headers, so the fixed offsets below stay inside the data.
    if (!data.startsWith("BM") || data.size() < kInfoStart + 40)
        return header;
    const char* info = data.constData() + kInfoStart;
    const quint32 infoSize = qFromLittleEndian<quint32>(info);
    // Height is signed: a negative value means rows stored top-down. It is kept as read, so the
    // size comparison in fileFormat() also checks the row order.
    header.size = QSize(qFromLittleEndian<qint32>(info + 4), qFromLittleEndian<qint32>(info + 8));
    header.bitCount = qFromLittleEndian<quint16>(info + 14);
    const quint32 compression = qFromLittleEndian<quint32>(info + 16);
    // Only the plain 40-byte info header with uncompressed pixels is accepted.
    header.valid = infoSize == 40 && compression == 0;
    if (header.bitCount <= 8) {
        const quint32 used = qFromLittleEndian<quint32>(info + 32);
        // A used-colours field of 0 means the full table, which is 1 << 4 = 16 entries for a 4-bit
        // picture.
        const int entries = used ? int(used) : 1 << header.bitCount;
        const qsizetype start = kInfoStart + 40;
        // A file cut off inside its table yields a short palette, which the count of 16 in
        // fileFormat() then catches.
        for (int i = 0; i < entries && start + 4 * i + 3 < data.size(); ++i) {
            const auto* e = reinterpret_cast<const uchar*>(data.constData() + start + 4 * i);
            // Entries are stored blue, green, red and a spare byte. qRgb() sets alpha to 0xff,
            // matching the pixels that load() returns.
            header.palette << qRgb(e[2], e[1], e[0]);
        }
    }
    return header;
}

} // namespace

class tst_SkinInventory : public QObject {
    Q_OBJECT

private slots:
    void fileFormat_data();
    void fileFormat();
    void noKeyColour_data();
    void noKeyColour();
    void lobbyBackground_data();
    void lobbyBackground();
    void closeLanternCorner_data();
    void closeLanternCorner();
    void minimiseLanternKeysFourPixels_data();
    void minimiseLanternKeysFourPixels();
    void windowButtonSeparators_data();
    void windowButtonSeparators();
    void linkLabels_data();
    void linkLabels();
    void captionStripTilesSeamlessly_data();
    void captionStripTilesSeamlessly();
    void largerPicturesAreDrawnNotBlownUp_data();
    void largerPicturesAreDrawnNotBlownUp();
    void statesDiffer_data();
    void statesDiffer();
};

void tst_SkinInventory::fileFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QSize>("size");

    // Sizes below are logical and are converted for each scale, so a picture missing at just one
    // scale fails under its own row name.
    for (const qreal scale : skin::kPictureScales) {
        const auto png = [scale](int id, QSize size) {
            QTest::addRow("%d.png at %g", id, scale)
                << skinPng(id, scale) << Kind::Png << device(size, scale);
        };
        png(194, {1024, 700});
        for (int id = 201; id <= 212; ++id)
            png(id, {148, 40});
        for (const int id : {219, 220, 221, 222, 223, 224})
            png(id, {44, 44});
        for (const int id : {225, 229, 230})
            png(id, {44, 19});
        png(226, {5, 28});
        png(227, {20, 28});
        png(228, {5, 28});
        for (const int id : {176, 177, 178}) {
            QTest::addRow("%d.bmp at %g", id, scale)
                << skinPath(id, "bmp", scale) << Kind::Bmp24 << device(QSize(86, 28), scale);
        }
        for (const int id : {189, 190, 191}) {
            QTest::addRow("%d.bmp at %g", id, scale)
                << skinPath(id, "bmp", scale) << Kind::Bmp4 << device(QSize(117, 18), scale);
        }
    }
    // Icons are separate pictures per pixel size and take no scale suffix, so their sizes are not
    // converted.
    for (const int size : {16, 24, 32, 48, 64}) {
        QTest::addRow("icon %d", size)
            << QStringLiteral(":/icons/188-%1.png").arg(size) << Kind::IconPng << QSize(size, size);
    }
}

void tst_SkinInventory::fileFormat()
{
    QFETCH(QString, path);
    QFETCH(Kind, kind);
    QFETCH(QSize, size);

    const QByteArray data = readAll(path);
    QVERIFY2(!data.isEmpty(), qPrintable(path + " is missing"));
    // Decodes the whole file, which the header readers do not. Data that cannot be decoded gives a
    // null image, whose size matches no row.
    QCOMPARE(QImage::fromData(data).size(), size);

    if (kind == Kind::Png || kind == Kind::IconPng) {
        const PngHeader header = readPngHeader(data);
        QVERIFY(header.valid);
        QCOMPARE(header.size, size);
        QCOMPARE(header.bitDepth, 8);
        if (kind == Kind::Png) {
            // Colour type 2 is RGB without alpha. A tRNS chunk could still make one colour
            // transparent, so that is excluded separately.
            QCOMPARE(header.colourType, 2);
            QVERIFY(!header.hasTransparencyChunk);
        } else {
            // Icons may also be type 6, RGB with alpha.
            QVERIFY(header.colourType == 2 || header.colourType == 6);
        }
        return;
    }
    const BmpHeader header = readBmpHeader(data);
    QVERIFY(header.valid);
    QCOMPARE(header.size, size); // positive height: rows stored bottom-up
    QCOMPARE(header.bitCount, kind == Kind::Bmp24 ? 24 : 4);
    if (kind == Kind::Bmp4)
        QCOMPARE(header.palette.size(), 16);
}

void tst_SkinInventory::noKeyColour_data()
{
    QTest::addColumn<QString>("path");
    for (const qreal scale : skin::kPictureScales) {
        // The lobby picture 194 and the lanterns 219 to 224 are left out because they need key
        // pixels; their own tests say where.
        for (const int id : {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 225, 226,
                             227, 228, 229, 230})
            QTest::addRow("%d at %g", id, scale) << skinPng(id, scale);
    }
}

void tst_SkinInventory::noKeyColour()
{
    QFETCH(QString, path);
    const QImage image = load(path);
    // Needed before counting: a null image has an empty rectangle, so a missing picture would pass
    // with 0 key pixels.
    QVERIFY(!image.isNull());
    QCOMPARE(keyCount(image, image.rect()), 0);
}

void tst_SkinInventory::lobbyBackground_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : skin::kPictureScales)
        QTest::addRow("%g", scale) << scale;
}

void tst_SkinInventory::lobbyBackground()
{
    QFETCH(qreal, scale);
    const QImage image = load(skinPng(194, scale));
    QCOMPARE(image.size(), device(QSize(1024, 700), scale));
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;

    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        QVERIFY2(isKey(image.pixel(corner)), "the corners lie outside the outline");

    // The browser area and the frame's one-pixel ring around it.
    QCOMPARE(keyCount(image, device(QRect(295, 222, 593, 329).adjusted(-1, -1, 1, 1), scale)), 0);

    // Four places of 148 by 40, the size of pictures 201 to 212. They start 149 apart, which
    // leaves one column between neighbours.
    for (const int x : {295, 444, 593, 742})
        QCOMPARE(keyCount(image, device(QRect(x, 180, 148, 40), scale)), 0);
    QCOMPARE(keyCount(image, device(QRect(903, 197, 44, 44), scale)), 0);
    // The same rectangle that minimiseLanternKeysFourPixels() uses for its lantern. That picture
    // has keyed corners, so the background needs art of its own here.
    QCOMPARE(keyCount(image, device(QRect(897, 277, 44, 44), scale)), 0);

    // The window takes its shape from the key colour, so the outline must not be a plain
    // rectangle and its edge must be hard.
    QRect skin;
    int skinPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isKey(image.pixel(x, y))) {
                // Uniting with a null rectangle gives the other one, so this grows into the
                // bounding box of all art pixels.
                skin |= QRect(x, y, 1, 1);
                ++skinPixels;
            }
        }
    }
    // At least about 5% of the bounding box must be key. For a box of 1024 by 700 the art has to
    // stay below 680960 of 716800 pixels. An image with no art fails too, as 0 < 0 is false.
    QVERIFY(skinPixels < skin.width() * skin.height() * 95 / 100);
    QCOMPARE(pinkFringePixels(image), 0);
}

void tst_SkinInventory::closeLanternCorner_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : skin::kPictureScales) {
        for (const int id : {219, 220, 221})
            QTest::addRow("%d at %g", id, scale) << id << scale;
    }
}

void tst_SkinInventory::closeLanternCorner()
{
    QFETCH(int, id);
    QFETCH(qreal, scale);
    const QImage image = load(skinPng(id, scale));
    QVERIFY(isKey(image.pixel(image.width() - 1, image.height() - 1)));
    QVERIFY2(!isKey(image.pixel(image.width() / 2, image.height() / 2)),
             "the lantern itself is solid");
    // The cut must stay in the right half; the left half is solid art.
    QCOMPARE(keyCount(image, QRect(0, 0, image.width() / 2, image.height())), 0);
    QCOMPARE(pinkFringePixels(image), 0);
    // A straight diagonal at every scale: each row's first key pixel one to the left of the
    // row above's, never a staircase of doubled steps.
    int previous = image.width();
    for (int y = 0; y < image.height(); ++y) {
        int first = image.width();
        // Walks left from the right edge while pixels are key, leaving first at the leftmost one
        // of that run. A row whose last pixel is art keeps first at the image width.
        for (int x = image.width() - 1; x >= 0 && isKey(image.pixel(x, y)); --x)
            first = x;
        // Rows above the cut have previous equal to the width and are not compared, so the cut may
        // begin at any row. After that, 43 followed by 42 passes, while 43 followed by 41 fails.
        if (previous < image.width())
            QVERIFY2(previous - first <= 1, qPrintable(QStringLiteral("row %1").arg(y)));
        previous = first;
    }
}

void tst_SkinInventory::minimiseLanternKeysFourPixels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : skin::kPictureScales) {
        for (const int id : {222, 223, 224})
            QTest::addRow("%d at %g", id, scale) << id << scale;
    }
}

void tst_SkinInventory::minimiseLanternKeysFourPixels()
{
    QFETCH(int, id);
    QFETCH(qreal, scale);
    const QImage image = load(skinPng(id, scale));
    // The device pixels of the four logical corner pixels, where the lantern lies in the lobby.
    const QRect lantern = device(QRect(897, 277, 44, 44), scale);
    int corners = 0;
    for (const QPoint corner :
         {QPoint(897, 277), QPoint(940, 277), QPoint(897, 320), QPoint(940, 320)}) {
        // Converted at its place in the lobby and only then moved to the picture's origin. At 1.5
        // the corner 897 lands on 1345.5, so rounding depends on position, and converting from 0
        // could give another pixel block.
        const QRect pixels = device(QRect(corner, QSize(1, 1)), scale);
        QCOMPARE(keyCount(image, pixels.translated(-lantern.topLeft())),
                 pixels.width() * pixels.height());
        corners += pixels.width() * pixels.height();
    }
    // The four blocks are fully keyed and do not overlap, so an equal total proves there is no key
    // pixel anywhere else.
    QCOMPARE(keyCount(image, image.rect()), corners);
    QCOMPARE(pinkFringePixels(image), 0);
}

void tst_SkinInventory::windowButtonSeparators_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : skin::kPictureScales) {
        for (const int id : {176, 177, 178})
            QTest::addRow("%d at %g", id, scale) << id << scale;
    }
}

void tst_SkinInventory::windowButtonSeparators()
{
    QFETCH(int, id);
    QFETCH(qreal, scale);
    const QImage image = load(skinPath(id, "bmp", scale));
    QCOMPARE(image.size(), device(QSize(86, 28), scale));
    int separators = 0;
    // The two columns split the width of 86 into parts of 27, 29 and 28 pixels.
    for (const int x : {27, 57}) {
        const QRect column = device(QRect(x, 0, 1, 28), scale);
        QCOMPARE(keyCount(image, column), column.width() * column.height());
        separators += column.width() * column.height();
    }
    // With both columns fully keyed, an equal total means the button faces hold no key pixel.
    QCOMPARE(keyCount(image, image.rect()), separators);
}

void tst_SkinInventory::linkLabels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : skin::kPictureScales) {
        for (const int id : {189, 190, 191})
            QTest::addRow("%d at %g", id, scale) << id << scale;
    }
}

void tst_SkinInventory::linkLabels()
{
    QFETCH(int, id);
    QFETCH(qreal, scale);
    const QString path = skinPath(id, "bmp", scale);
    const QImage image = load(path);
    const QList<QRgb> palette = readBmpHeader(readAll(path)).palette;
    QVERIFY(isKey(image.pixel(0, 0)));

    QSet<QRgb> allowed;
    // Alpha is forced to 0xff so that palette entries and loaded pixels compare equal as whole
    // values.
    for (const QRgb c : palette)
        allowed.insert(c | 0xff000000);
    int x = 0;
    // Logical widths of the four labels, 117 together, the full picture. Each part is converted
    // from its running logical x, so rounding errors do not add up.
    for (const int width : {28, 29, 30, 30}) {
        const QRect part = device(QRect(x, 0, width, 18), scale);
        int letters = 0;
        for (int py = part.top(); py <= part.bottom(); ++py) {
            for (int px = part.left(); px <= part.right(); ++px) {
                const QRgb p = image.pixel(px, py);
                if (isKey(p))
                    continue;
                ++letters;
                QVERIFY2(allowed.contains(p), "every letter pixel is a palette colour");
                QVERIFY2(!isPinkish(p), "letters never blend into the key colour");
            }
        }
        QVERIFY2(letters > 20, "every part carries its label");
        // At scale 1 the first part has 28 * 18 = 504 pixels, so more than 252 of them must be
        // key.
        QVERIFY2(keyCount(image, part) > part.width() * part.height() / 2,
                 "labels stand on the key colour");
        x += width;
    }
}

void tst_SkinInventory::captionStripTilesSeamlessly_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : skin::kPictureScales)
        QTest::addRow("%g", scale) << scale;
}

void tst_SkinInventory::captionStripTilesSeamlessly()
{
    QFETCH(qreal, scale);
    const QImage left = load(skinPng(226, scale));
    const QImage tile = load(skinPng(227, scale));
    const QImage right = load(skinPng(228, scale));
    for (int y = 0; y < tile.height(); ++y) {
        const QRgb shade = tile.pixel(0, y);
        // Every row of the tile must be one colour, so that copies can be set side by side at any
        // width without a visible joint.
        for (int x = 1; x < tile.width(); ++x)
            QCOMPARE(tile.pixel(x, y), shade);
        // The end pieces are compared only in the column that touches the tile; the rest of them
        // may differ.
        QCOMPARE(left.pixel(left.width() - 1, y), shade);
        QCOMPARE(right.pixel(0, y), shade);
    }
    // A gradient, not a flat fill.
    QVERIFY(tile.pixel(0, 2) != tile.pixel(0, tile.height() - 4));
}

void tst_SkinInventory::largerPicturesAreDrawnNotBlownUp_data()
{
    QTest::addColumn<int>("id");
    for (const int id : {194, 201, 219})
        QTest::addRow("%d", id) << id;
}

void tst_SkinInventory::largerPicturesAreDrawnNotBlownUp()
{
    QFETCH(int, id);
    // A picture doubled from the smaller one would be made of uniform two-by-two blocks;
    // one drawn at its size has detail inside most of them (the grain alone gives that).
    const QImage image = load(skinPng(id, 2.0));
    QVERIFY(!image.isNull());
    int blocks = 0;
    int detailed = 0;
    // Visits the top-left pixel of each two-by-two block; the + 1 in both conditions skips an
    // incomplete last row or column.
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            // Flat key areas are uniform in any picture and would count against a properly drawn
            // one.
            if (isKey(p))
                continue;
            ++blocks;
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p)
                ++detailed;
        }
    }
    // A pixel-doubled picture has 0 detailed blocks and fails. So does one without art, since 0 >
    // 0 is false.
    QVERIFY2(detailed > blocks / 2,
             qPrintable(QStringLiteral("%1 of %2").arg(detailed).arg(blocks)));
}

void tst_SkinInventory::statesDiffer_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("hover");
    QTest::addColumn<QString>("pressed");

    // Uses the default scale of 1 only; the states are not compared at larger scales.
    const auto pngs = [](const char* name, int normal, int hover, int pressed) {
        QTest::newRow(name) << skinPng(normal) << skinPng(hover) << skinPng(pressed);
    };
    pngs("official site", 201, 202, 203);
    pngs("recharge", 204, 205, 206);
    pngs("forum", 207, 208, 209);
    pngs("customer service", 210, 211, 212);
    pngs("close lantern", 219, 220, 221);
    // Numbers do not follow the order normal, hover, pressed everywhere: here pressed is the
    // lowest, for settings it is 225, and for the link labels hover comes before normal.
    pngs("minimise lantern", 223, 224, 222);
    pngs("settings", 229, 230, 225);
    QTest::newRow("window buttons")
        << skinPath(176, "bmp") << skinPath(177, "bmp") << skinPath(178, "bmp");
    QTest::newRow("link labels") << skinPath(190, "bmp") << skinPath(189, "bmp")
                                 << skinPath(191, "bmp");
}

void tst_SkinInventory::statesDiffer()
{
    QFETCH(QString, normal);
    QFETCH(QString, hover);
    QFETCH(QString, pressed);
    const QImage n = load(normal);
    const QImage h = load(hover);
    const QImage p = load(pressed);
    // Only the first image is tested for null; a missing second or third one fails on its size.
    QVERIFY(!n.isNull() && n.size() == h.size() && n.size() == p.size());
    QVERIFY(n != h);
    QVERIFY(n != p);
    QVERIFY(h != p);
    // Hover lights the button up, pressing darkens it; by a margin a player can see.
    QVERIFY2(meanLuma(h) > meanLuma(n) + 4, "hover is lighter");
    // The margin is in luma steps of 0 to 255: with a normal mean of 100, hover must exceed 104
    // and pressed stay below 96.
    QVERIFY2(meanLuma(p) < meanLuma(n) - 4, "pressed is darker");
}

// QImage works without a screen, so no GUI application is started.
QTEST_GUILESS_MAIN(tst_SkinInventory)

#include "tst_skininventory.moc"

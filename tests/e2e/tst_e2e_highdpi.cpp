// The client on a 2560x1600 screen at a device pixel ratio of 2, however the desktop sets it:
// the lobby is drawn from the pictures made for that ratio, 1:1 on the screen's pixels, its
// cut-out follows their outline on device pixels, and the lanterns answer the pointer where
// they are drawn. The display is the test's own (underwm.sh with VESK_SCREEN_SIZE).
#include "demoplatform.h"
#include "e2eharness.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr QRgb kKeyColour = 0xffff00ffu;
constexpr int kRatio = 2;
const QString kTitle = QStringLiteral("KivoOrvane");
// The lobby's logical rectangles and where the lanterns hang in it.
const QSize kLobbySize(1024, 700);
const QRect kCloseLantern(903, 197, 44, 44);
const QRect kMinimiseLantern(897, 277, 44, 44);
const QList<QRect> kCoveredByPageAndButtons = {QRect(295, 222, 593, 329), QRect(295, 180, 595, 40),
                                               kCloseLantern, kMinimiseLantern};

QRect Device(const QRect& logical)
{
    return {logical.topLeft() * kRatio, logical.size() * kRatio};
}

// The picture's own pixels, one to a screen pixel: unmarked with the ratio its name carries.
QImage SkinPicture(int id)
{
    QImage picture = QImage(QStringLiteral(VESK_SOURCE_DIR "/res/skin/%1@2x.png").arg(id))
                         .convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(1.0);
    return picture;
}

bool IsKey(QRgb pixel)
{
    return (pixel & 0xffffffu) == (kKeyColour & 0xffffffu);
}

// The lobby as the client draws it with the pointer away: the picture, and the lanterns'
// own pictures over it (the close lantern brings a cut-off corner of its own).
QImage DrawnLobby()
{
    QImage lobby = SkinPicture(194);
    QPainter painter(&lobby);
    painter.drawImage(Device(kCloseLantern).topLeft(), SkinPicture(219));
    painter.drawImage(Device(kMinimiseLantern).topLeft(), SkinPicture(223));
    return lobby;
}

// The window's bounding shape as the X server has it, as an image: white inside.
QImage BoundingShape(e2e::WindowId window, const QSize& size)
{
    QImage shape(size, QImage::Format_Grayscale8);
    shape.fill(0);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return {};
    }
    xcb_shape_get_rectangles_reply_t* reply = xcb_shape_get_rectangles_reply(
        connection,
        xcb_shape_get_rectangles(connection, static_cast<xcb_window_t>(window),
                                 XCB_SHAPE_SK_BOUNDING),
        nullptr);
    if (reply != nullptr) {
        QPainter painter(&shape);
        const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i) {
            const xcb_rectangle_t& r = rectangles[i];
            painter.fillRect(QRect(r.x, r.y, r.width, r.height), Qt::white);
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return shape;
}

// Device pixels where the shape and the drawn outline disagree.
int ShapeMismatches(const QImage& shape, const QImage& drawn)
{
    int mismatches = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const bool inside = qGray(shape.pixel(x, y)) != 0;
            mismatches += inside == IsKey(drawn.pixel(x, y)) ? 1 : 0;
        }
    }
    return mismatches;
}

// Pixels of the outline's edge: key pixels beside skin (just outside) and skin pixels beside
// the key (just inside), away from what covers the picture.
struct Edge {
    QList<QPoint> outside;
    QList<QPoint> inside;
};

Edge OutlineEdge(const QImage& drawn)
{
    Edge edge;
    const auto covered = [](const QPoint& p) {
        return std::any_of(kCoveredByPageAndButtons.begin(), kCoveredByPageAndButtons.end(),
                           [&](const QRect& area) { return Device(area).contains(p); });
    };
    for (int y = 1; y + 1 < drawn.height(); ++y) {
        for (int x = 1; x + 1 < drawn.width(); ++x) {
            const QPoint p(x, y);
            const bool key = IsKey(drawn.pixel(p));
            if (key == IsKey(drawn.pixel(x + 1, y)) || covered(p) || covered(p + QPoint(1, 0)))
                continue;
            edge.outside << (key ? p : p + QPoint(1, 0));
            edge.inside << (key ? p + QPoint(1, 0) : p);
        }
    }
    return edge;
}

// Whether the screen shows the picture's skin pixels at origin.
bool ShowsPicture(const QImage& screen, const QPoint& origin, const QImage& picture)
{
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            const QRgb expected = picture.pixel(x, y);
            if (!IsKey(expected) && screen.pixel(origin + QPoint(x, y)) != expected)
                return false;
        }
    }
    return true;
}

// A screenshot takes a while on a screen this large: wait by the clock, not by tries.
bool ScreenShowsPicture(const QPoint& origin, const QImage& picture)
{
    return QTest::qWaitFor([&] { return ShowsPicture(e2e::Screenshot(), origin, picture); }, 20000);
}

} // namespace

class tst_E2eHighDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanup();
    void lobbyIsCutOutOnDevicePixels();
    void lanternsAnswerWhereTheyAreDrawn();
    void closeLanternEndsTheClient();
    void gameFrameIsDrawnOnDevicePixels();

private:
    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<e2e::Client> m_client;
    e2e::WindowId m_window = 0;
    QPoint m_origin;
};

void tst_E2eHighDpi::initTestCase()
{
    QCOMPARE(e2e::ScreenSize(), QSize(2560, 1600));
}

// Each way a desktop sets the ratio: Qt's own variables, and the X resources' DPI.
void tst_E2eHighDpi::initTestCase_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("xftDpi");
    QTest::newRow("QT_SCALE_FACTOR")
        << QStringList{QStringLiteral("QT_SCALE_FACTOR=2")} << QString();
    QTest::newRow("QT_SCREEN_SCALE_FACTORS")
        << QStringList{QStringLiteral("QT_SCREEN_SCALE_FACTORS=2")} << QString();
    QTest::newRow("Xft.dpi") << QStringList() << QStringLiteral("192");
}

void tst_E2eHighDpi::init()
{
    QFETCH_GLOBAL(QStringList, environment);
    QFETCH_GLOBAL(QString, xftDpi);
    if (!xftDpi.isEmpty()) {
        QProcess xrdb;
        xrdb.start(QStringLiteral("xrdb"), {QStringLiteral("-merge")});
        xrdb.write(QStringLiteral("Xft.dpi: %1\n").arg(xftDpi).toUtf8());
        xrdb.closeWriteChannel();
        QVERIFY(xrdb.waitForFinished(10000) && xrdb.exitCode() == 0);
    }
    // Each start from the player's defaults (a game window one row remembers would come
    // back) and on a platform of its own, whose request log is the row's alone.
    QFile::remove(e2e::PlayerSettingsFile());
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    m_client = std::make_unique<e2e::Client>(m_demo->ClientEnvironment() + environment);
    m_window = m_client->MainWindow();
    QVERIFY2(m_window != 0, "the lobby window did not appear");
    // Centred on the screen, twice the logical size on its device pixels.
    const QSize size = kLobbySize * kRatio;
    const QRect expected(QPoint((2560 - size.width()) / 2, (1600 - size.height()) / 2), size);
    QTRY_COMPARE(e2e::WindowGeometry(m_window), expected);
    m_origin = expected.topLeft();
    // Away from the window, so no button is lit.
    QVERIFY(e2e::Xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")}));
}

void tst_E2eHighDpi::cleanup()
{
    m_client.reset();
    m_demo.reset();
    QProcess::execute(QStringLiteral("xrdb"), {QStringLiteral("-remove")});
}

void tst_E2eHighDpi::lobbyIsCutOutOnDevicePixels()
{
    const QImage drawn = DrawnLobby();
    QCOMPARE(drawn.size(), kLobbySize * kRatio);
    // Every device pixel: inside the shape exactly where the lobby is drawn. A shape taken
    // from the logical outline and doubled is off along every slanted or curved edge.
    QImage shape;
    QTRY_COMPARE((shape = BoundingShape(m_window, drawn.size()), ShapeMismatches(shape, drawn)), 0);

    // On screen: just outside the outline the desktop, just inside the picture's own pixels,
    // which a doubled small picture would not give.
    const QRgb desktop = e2e::Screenshot().pixel(5, 5);
    const Edge edge = OutlineEdge(drawn);
    QVERIFY(edge.outside.size() > 1000);
    QImage screen;
    const auto matches = [&] {
        screen = e2e::Screenshot();
        for (const QPoint& p : edge.outside) {
            if (screen.pixel(m_origin + p) != desktop)
                return false;
        }
        for (const QPoint& p : edge.inside) {
            if (screen.pixel(m_origin + p) != drawn.pixel(p))
                return false;
        }
        return true;
    };
    QVERIFY(QTest::qWaitFor(matches, 20000));
}

void tst_E2eHighDpi::lanternsAnswerWhereTheyAreDrawn()
{
    const QImage normal = SkinPicture(223);
    const QImage hover = SkinPicture(224);
    const QRect lantern = Device(kMinimiseLantern).translated(m_origin);
    QVERIFY(ScreenShowsPicture(lantern.topLeft(), normal));

    // The lantern's first device column lights it; the column before it, on the skin left of
    // the lantern, does not: the hit area ends where the picture does.
    const QPoint firstColumn(lantern.left(), lantern.center().y());
    const QPoint beforeIt = firstColumn - QPoint(1, 0);
    const auto moveTo = [](const QPoint& p) {
        return e2e::Xdotool(
            {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    };
    QVERIFY(moveTo(firstColumn));
    QVERIFY(ScreenShowsPicture(lantern.topLeft(), hover));
    QVERIFY(moveTo(beforeIt));
    QVERIFY(ScreenShowsPicture(lantern.topLeft(), normal));
    QCOMPARE(e2e::VisibleWindows(m_client->Pid(), kTitle).size(), 1);

    // A click there minimises the lobby, as the lantern does at a ratio of 1.
    QVERIFY(e2e::ClickAt(firstColumn));
    QTRY_VERIFY(e2e::VisibleWindows(m_client->Pid(), kTitle).isEmpty());
}

void tst_E2eHighDpi::closeLanternEndsTheClient()
{
    const QRect lantern = Device(kCloseLantern).translated(m_origin);
    QVERIFY(ScreenShowsPicture(lantern.topLeft(), SkinPicture(219)));
    QVERIFY(e2e::ClickAt(QPoint(lantern.left(), lantern.center().y())));
    QTRY_VERIFY_WITH_TIMEOUT(m_client->Processes().isEmpty(), 20000);
}

void tst_E2eHighDpi::gameFrameIsDrawnOnDevicePixels()
{
    // The demo landing page's first server card, in the lobby's browser area.
    const QPoint card = m_origin + QPoint(295 + 279, 222 + 105) * kRatio;
    QVERIFY(e2e::ClickUntilRequested(*m_demo, card,
                                     QStringLiteral("GET /game.php?serverid=S12&uid=5")));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::WindowGeometry(m_window).size() == e2e::ScreenSize(), 20000);
    const QSize size = e2e::ScreenSize();

    // The top corners cut at 45 degrees in one-pixel steps over three logical pixels: six
    // device pixels, not three steps of two.
    const auto cutOff = [&](const QImage& shape) {
        for (int row = 0; row < 3 * kRatio; ++row) {
            const int cut = 3 * kRatio - row;
            for (const int x : {cut - 1, size.width() - cut}) {
                if (qGray(shape.pixel(x, row)) != 0)
                    return false;
            }
            for (const int x : {cut, size.width() - cut - 1}) {
                if (qGray(shape.pixel(x, row)) == 0)
                    return false;
            }
        }
        return true;
    };
    QTRY_VERIFY(cutOff(BoundingShape(m_window, size)));

    // The caption's shading is the 2x tile's, row by row on device pixels, clear of the title
    // and the buttons.
    const QImage tile = SkinPicture(227);
    const auto captionIsTheTile = [&] {
        const QImage screen = e2e::Screenshot();
        for (int y = 0; y < tile.height(); ++y) {
            if (screen.pixel(1200, y) != tile.pixel(0, y))
                return false;
        }
        return true;
    };
    QVERIFY(QTest::qWaitFor(captionIsTheTile, 20000));
}

QTEST_GUILESS_MAIN(tst_E2eHighDpi)
#include "tst_e2e_highdpi.moc"

#include "e2eharness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

constexpr QRgb kKeyColour = 0xffff00ffu;

QImage LobbyPicture()
{
    return QImage(QStringLiteral(VESK_SOURCE_DIR "/res/skin/194.png"))
        .convertToFormat(QImage::Format_RGB32);
}

QRect ExpectedLobbyRect()
{
    const QSize screen = e2e::ScreenSize();
    return {(screen.width() - 1024) / 2, (screen.height() - 700) / 2, 1024, 700};
}

} // namespace

class tst_E2eLobby : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lobbyWindowIsCentredAndShaped();
    void desktopEntryStartsTheClient();

private:
    std::unique_ptr<e2e::Client> m_client;
    e2e::WindowId m_window = 0;
};

void tst_E2eLobby::init()
{
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                  QStringLiteral("/KivoOrvane.desktop"));
    m_client = std::make_unique<e2e::Client>();
    m_window = m_client->MainWindow();
    QVERIFY2(m_window != 0, "the lobby window did not appear");
}

void tst_E2eLobby::cleanup()
{
    m_client.reset();
}

void tst_E2eLobby::lobbyWindowIsCentredAndShaped()
{
    // xfwm4 runs with its compositor, where the shape must hold as well.
    if (e2e::WindowManager() == QStringLiteral("xfwm4"))
        QTRY_VERIFY(e2e::CompositingManagerRuns());
    const QRect lobby = ExpectedLobbyRect();
    QTRY_COMPARE(e2e::WindowGeometry(m_window), lobby);

    const QImage picture = LobbyPicture();
    QCOMPARE(picture.size(), QSize(1024, 700));
    const e2e::WindowId root = e2e::RootWindow();
    const QList<e2e::WindowId> ours = {m_window, e2e::ParentWindow(m_window)};

    // A key-colour pixel of the outline is a hole: the pointer there is over the desktop.
    const QPoint hole(2, 2);
    QCOMPARE(picture.pixel(hole), kKeyColour);
    QCOMPARE(e2e::WindowUnderPointer(lobby.topLeft() + hole), root);
    // The skin around the browser area belongs to the client.
    const QPoint skin(290, 400);
    QVERIFY(picture.pixel(skin) != kKeyColour);
    QVERIFY(ours.contains(e2e::WindowUnderPointer(lobby.topLeft() + skin)));

    // What the player sees: the picture's pixels where the skin is, the desktop in the holes;
    // the hosted page covers the browser area.
    const QImage screen = e2e::Screenshot();
    // The lobby buttons lie over the picture too: their own looks are tested elsewhere.
    const QList<QRect> covered = {QRect(295, 222, 593, 329), QRect(295, 180, 595, 40),
                                  QRect(903, 197, 44, 44), QRect(897, 277, 44, 44)};
    int compared = 0;
    for (int y = 5; y < 700; y += 37) {
        for (int x = 5; x < 1024; x += 41) {
            if (std::any_of(covered.begin(), covered.end(),
                            [&](const QRect& area) { return area.contains(x, y); }))
                continue;
            const QRgb expected = picture.pixel(x, y);
            const QRgb shown = screen.pixel(lobby.topLeft() + QPoint(x, y));
            if (expected == kKeyColour) {
                QVERIFY2(shown != kKeyColour,
                         qPrintable(QStringLiteral("magenta at %1,%2").arg(x).arg(y)));
            } else {
                QCOMPARE(shown, expected);
                ++compared;
            }
        }
    }
    QVERIFY(compared > 200);
}

void tst_E2eLobby::desktopEntryStartsTheClient()
{
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                          QStringLiteral("/KivoOrvane.desktop");
    QTRY_VERIFY(QFile::exists(entry));

    // The launched client carries this test's marker, so it is counted and ended as ours. It
    // gets a profile of its own: on the running client's it would bring that one forward and
    // end.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString marker = m_client->Marker();
    environment.insert(marker.section(u'=', 0, 0), marker.section(u'=', 1));
    const QString profile = QDir::homePath() + QStringLiteral("/launched");
    environment.insert(QStringLiteral("XDG_DATA_HOME"), profile + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), profile + QStringLiteral("/cache"));
    QProcess gio;
    gio.setProcessEnvironment(environment);
    gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
    QVERIFY(gio.waitForFinished(20000));
    QCOMPARE(gio.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_client->Processes().size() == 2, 20000);
}

QTEST_GUILESS_MAIN(tst_E2eLobby)
#include "tst_e2e_lobby.moc"

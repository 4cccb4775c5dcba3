#include "lobbysession.h"
#include "skin/menuex.h"

#include <QFile>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");
// What the client logs when the engine's mute state of the page changes.
const QString kMutedLine = QStringLiteral("page sound muted");
const QString kSoundOnLine = QStringLiteral("page sound on");

// Whether the menu's mute item shows its tick in the gutter.
bool MuteItemTicked(const QRect& menu)
{
    const QImage screen = e2e::Screenshot();
    const int middle = e2e::MenuItemPoint(menu, ID_CMD_MUTE).y();
    for (int y = middle - 8; y <= middle + 8; ++y) {
        for (int x = menu.left() + 2; x < menu.left() + 22; ++x) {
            const QColor pixel = screen.pixelColor(x, y);
            if (pixel.blue() > 120 && pixel.blue() - pixel.red() > 70)
                return true;
        }
    }
    return false;
}

} // namespace

class tst_E2eSound : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bothMenusMuteAndTheHideKeySilencesUntilShown();
    void muteIsRememberedAtTheNextStart();

private:
    int LogCount(const QString& line) const { return m_lobby->client->Log().count(line); }
    // Opens the tray menu and chooses the mute item; false when the menu did not open.
    bool ChooseMuteInTrayMenu(bool* tickedBefore = nullptr);

    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eSound::init()
{
    QFile::remove(e2e::PlayerSettingsFile());
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::TrayIcon(m_lobby->client->Pid()) != 0, 40000);
}

void tst_E2eSound::cleanup()
{
    m_lobby.reset();
}

bool tst_E2eSound::ChooseMuteInTrayMenu(bool* tickedBefore)
{
    const QRect menu = e2e::OpenTrayMenu(m_lobby->client->Pid(), m_lobby->window);
    if (!menu.isValid())
        return false;
    if (tickedBefore)
        *tickedBefore = MuteItemTicked(menu);
    return e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_MUTE));
}

void tst_E2eSound::bothMenusMuteAndTheHideKeySilencesUntilShown()
{
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    const qint64 pid = m_lobby->client->Pid();

    // The settings button's menu mutes...
    const QSize screen = e2e::ScreenSize();
    QVERIFY(e2e::ClickAt(QPoint(screen.width() - 138 + 22, 14)));
    const QRect menu = e2e::WaitForMenu(pid, m_lobby->window);
    QVERIFY(menu.isValid());
    QVERIFY(!MuteItemTicked(menu));
    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_MUTE)));
    QTRY_COMPARE_WITH_TIMEOUT(LogCount(kMutedLine), 1, 10000);
    // ...and the tray's menu, showing the tick, brings the sound back.
    bool ticked = false;
    QVERIFY(ChooseMuteInTrayMenu(&ticked));
    QVERIFY(ticked);
    QTRY_COMPARE_WITH_TIMEOUT(LogCount(kSoundOnLine), 1, 10000);

    // The hide key silences the page while the window is away.
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(e2e::VisibleWindows(pid, kTitle).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(LogCount(kMutedLine), 2, 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_COMPARE(e2e::VisibleWindows(pid, kTitle).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(LogCount(kSoundOnLine), 2, 10000);

    // A player who muted stays muted through hiding and showing: the item still shows its
    // tick afterwards, and choosing it is what brings the sound back.
    QVERIFY(ChooseMuteInTrayMenu());
    QTRY_COMPARE_WITH_TIMEOUT(LogCount(kMutedLine), 3, 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(e2e::VisibleWindows(pid, kTitle).isEmpty());
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_COMPARE(e2e::VisibleWindows(pid, kTitle).size(), 1);
    QVERIFY(ChooseMuteInTrayMenu(&ticked));
    QVERIFY(ticked);
    QTRY_COMPARE_WITH_TIMEOUT(LogCount(kSoundOnLine), 3, 10000);
    QCOMPARE(LogCount(kMutedLine), 3);
}

void tst_E2eSound::muteIsRememberedAtTheNextStart()
{
    QVERIFY(ChooseMuteInTrayMenu());
    QTRY_COMPARE_WITH_TIMEOUT(LogCount(kMutedLine), 1, 10000);
    m_lobby->client.reset();

    e2e::Client again(m_lobby->demo.ClientEnvironment());
    QVERIFY(again.MainWindow() != 0);
    QTRY_COMPARE_WITH_TIMEOUT(again.Log().count(kMutedLine), 1, 30000);
    QFile settings(e2e::PlayerSettingsFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("muted=true"));
}

QTEST_GUILESS_MAIN(tst_E2eSound)
#include "tst_e2e_sound.moc"

// The player's choice of the system-wide keys: the 快捷键 dialog from the menu, a key pressed
// for an action, the new key in effect at once and after a restart, a key another program
// holds refused in the dialog, the defaults brought back, and a change shared by the clients
// of two accounts.
#include "base/texttable.h"
#include "e2eharness.h"
#include "lobbysession.h"
#include "skin/menuex.h"

#include <QFile>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");
const QString kHiddenLine = QStringLiteral("page sound muted");
const QString kHolderLine = QStringLiteral("This client holds the system-wide keys");

// Where the dialog's parts lie, in its window's coordinates (res/forms/dialoghotkeys.ui).
const QPoint kHideRow(197, 57);
const QPoint kOkButton(176, 179);
const QPoint kRestoreButton(48, 179);
const QRect kProblemArea(11, 130, 279, 34);
const QRect kHideRowArea(105, 46, 185, 23);

bool Shown(e2e::Client& client)
{
    return e2e::VisibleWindows(client.Pid(), kTitle).size() == 1;
}

bool Hidden(e2e::Client& client)
{
    return e2e::VisibleWindows(client.Pid(), kTitle).isEmpty();
}

// The client's 快捷键 dialogs. Filtered here, as a search by a title that is not ASCII
// matches any window.
QList<e2e::WindowId> HotkeyDialogs(qint64 pid)
{
    QList<e2e::WindowId> windows = e2e::VisibleWindows(pid);
    windows.removeIf(
        [](e2e::WindowId window) { return e2e::WindowTitle(window) != TextHotkeysTitle; });
    return windows;
}

QImage ProblemArea(e2e::WindowId dialog)
{
    return e2e::Screenshot().copy(kProblemArea.translated(e2e::WindowGeometry(dialog).topLeft()));
}

// The pixels of the light orange text that explains a refused key, in its place in the dialog.
int ProblemTextPixels(e2e::WindowId dialog)
{
    return e2e::ProblemTextPixels(ProblemArea(dialog));
}

// Pixels of the light yellow a row shows while it waits for its key, in the hide row.
int WaitingPixels(e2e::WindowId dialog)
{
    const QImage shot =
        e2e::Screenshot().copy(kHideRowArea.translated(e2e::WindowGeometry(dialog).topLeft()));
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            count += qRed(pixel) > 245 && qGreen(pixel) > 215 && qBlue(pixel) > 110 &&
                     qBlue(pixel) < 170;
        }
    }
    return count;
}

QByteArray SettingsOf(const QString& file)
{
    QFile settings(file);
    return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
}

// A key held on the X root window by another program, on a connection of the test's own.
class RivalGrab {
public:
    RivalGrab(std::uint32_t keysym, std::uint16_t modifiers)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 0, root, modifiers, codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        std::free(codes);
        xcb_key_symbols_free(symbols);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        granted = error == nullptr;
        std::free(error);
    }
    ~RivalGrab() { xcb_disconnect(m_connection); }

    RivalGrab(const RivalGrab&) = delete;
    RivalGrab& operator=(const RivalGrab&) = delete;

    bool granted = false;

private:
    xcb_connection_t* m_connection;
};

} // namespace

class tst_E2eHotkeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chosenKeyHidesTheWindowAcrossARestart();
    void keyHeldByAnotherProgramIsRefused();
    void changeInOneClientReachesTheOther();

private:
    // Opens the 快捷键 dialog from the tray menu of the client; 0 when it does not come.
    e2e::WindowId OpenDialog(e2e::Client& client, e2e::WindowId window);
    // In the open dialog: clicks the hide row and presses key there.
    void ChooseHideKey(e2e::WindowId dialog, const QString& key);
    void Confirm(e2e::Client& client, e2e::WindowId dialog);
    // Whether key hides and shows the client's window, and the other key, pressed first,
    // does nothing: only one hide is seen.
    bool HidesAndShows(e2e::Client& client, const QString& key, const QString& deadKey);

    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eHotkeys::init()
{
    // Every run starts from the default keys.
    QFile::remove(e2e::PlayerSettingsFile());
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->client->Log().contains(kHolderLine), 10000);
}

void tst_E2eHotkeys::cleanup()
{
    m_lobby.reset();
}

e2e::WindowId tst_E2eHotkeys::OpenDialog(e2e::Client& client, e2e::WindowId window)
{
    const QRect menu = e2e::OpenTrayMenu(client.Pid(), window);
    if (!menu.isValid() || !e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_HOTKEYS)))
        return 0;
    QList<e2e::WindowId> dialogs;
    if (!QTest::qWaitFor([&] { return (dialogs = HotkeyDialogs(client.Pid())).size() == 1; },
                         20000))
        return 0;
    return QTest::qWaitFor([&] { return e2e::ActiveWindow() == dialogs.first(); }, 10000)
               ? dialogs.first()
               : 0;
}

void tst_E2eHotkeys::ChooseHideKey(e2e::WindowId dialog, const QString& key)
{
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(dialog).topLeft() + kHideRow));
    // Only once the row waits does the dialog have the keyboard before any grab.
    QTRY_VERIFY_WITH_TIMEOUT(WaitingPixels(dialog) > 100, 10000);
    QVERIFY(e2e::PressKey(key));
    QTRY_COMPARE_WITH_TIMEOUT(WaitingPixels(dialog), 0, 10000);
}

void tst_E2eHotkeys::Confirm(e2e::Client& client, e2e::WindowId dialog)
{
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(dialog).topLeft() + kOkButton));
    QTRY_VERIFY(HotkeyDialogs(client.Pid()).isEmpty());
}

bool tst_E2eHotkeys::HidesAndShows(e2e::Client& client, const QString& key,
                                   const QString& deadKey)
{
    const int hidden = client.Log().count(kHiddenLine);
    // A live dead key would hide the window and key show it again at once.
    if (!e2e::PressKeys({deadKey, key}) ||
        !QTest::qWaitFor([&] { return Hidden(client); }, 10000) || !e2e::PressKey(key) ||
        !QTest::qWaitFor([&] { return Shown(client); }, 10000))
        return false;
    // Shown again after both keys were handled: the hides are all in the log by now.
    if (!QTest::qWaitFor([&] { return client.Log().count(kHiddenLine) >= hidden + 1; }, 10000))
        return false;
    return client.Log().count(kHiddenLine) == hidden + 1;
}

void tst_E2eHotkeys::chosenKeyHidesTheWindowAcrossARestart()
{
    e2e::Client& client = *m_lobby->client;
    QVERIFY(HidesAndShows(client, QStringLiteral("F9"), QStringLiteral("ctrl+F12")));

    e2e::WindowId dialog = OpenDialog(client, m_lobby->window);
    QVERIFY(dialog != 0);
    ChooseHideKey(dialog, QStringLiteral("ctrl+F12"));
    Confirm(client, dialog);
    QTRY_VERIFY(SettingsOf(e2e::PlayerSettingsFile()).contains("hide=Ctrl+F12"));
    QVERIFY(HidesAndShows(client, QStringLiteral("ctrl+F12"), QStringLiteral("F9")));

    // The same account started again keeps the key.
    m_lobby.reset();
    m_lobby = std::make_unique<e2e::LobbySession>();
    QCOMPARE(m_lobby->Start(), QString());
    e2e::Client& again = *m_lobby->client;
    QTRY_VERIFY_WITH_TIMEOUT(again.Log().contains(kHolderLine), 10000);
    QVERIFY(HidesAndShows(again, QStringLiteral("ctrl+F12"), QStringLiteral("F9")));

    // 恢复默认 brings F9 back, and Ctrl+F12 is let go of.
    dialog = OpenDialog(again, m_lobby->window);
    QVERIFY(dialog != 0);
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(dialog).topLeft() + kRestoreButton));
    Confirm(again, dialog);
    QTRY_VERIFY(SettingsOf(e2e::PlayerSettingsFile()).contains("hide=F9"));
    QVERIFY(HidesAndShows(again, QStringLiteral("F9"), QStringLiteral("ctrl+F12")));
    QVERIFY(RivalGrab(0xffc9, XCB_MOD_MASK_CONTROL).granted);
}

void tst_E2eHotkeys::keyHeldByAnotherProgramIsRefused()
{
    e2e::Client& client = *m_lobby->client;
    RivalGrab rival(0xffc8, XCB_MOD_MASK_CONTROL);
    QVERIFY(rival.granted);
    const e2e::WindowId dialog = OpenDialog(client, m_lobby->window);
    QVERIFY(dialog != 0);
    QCOMPARE(ProblemTextPixels(dialog), 0);

    ChooseHideKey(dialog, QStringLiteral("ctrl+F11"));
    QTRY_VERIFY_WITH_TIMEOUT(ProblemTextPixels(dialog) > 50, 10000);
    QVERIFY(client.Log().contains(TextHotkeyHeldElsewhere.arg(QStringLiteral("Ctrl+F11"))));
    const QImage heldReason = ProblemArea(dialog);
    // A typing key alone is refused for its own reason, in the same place.
    ChooseHideKey(dialog, QStringLiteral("h"));
    QTRY_VERIFY(client.Log().contains(TextHotkeyTypingKey.arg(QStringLiteral("H"))));
    QTRY_VERIFY(ProblemTextPixels(dialog) > 50 && ProblemArea(dialog) != heldReason);

    Confirm(client, dialog);
    QVERIFY(!SettingsOf(e2e::PlayerSettingsFile()).contains("hide="));
    QVERIFY(HidesAndShows(client, QStringLiteral("F9"), QStringLiteral("ctrl+F11")));
}

void tst_E2eHotkeys::changeInOneClientReachesTheOther()
{
    const QString secondSettings = qEnvironmentVariable("XDG_CONFIG_HOME") +
                                   QStringLiteral("/vesk/accounts/second/settings.conf");
    QFile::remove(secondSettings);
    e2e::Client second(m_lobby->demo.ClientEnvironment(), {QStringLiteral("--account=second")});
    const e2e::WindowId secondWindow = second.MainWindow();
    QVERIFY(secondWindow != 0);

    // The change is made in the client that does not hold the keys.
    const e2e::WindowId dialog = OpenDialog(second, secondWindow);
    QVERIFY(dialog != 0);
    ChooseHideKey(dialog, QStringLiteral("ctrl+F12"));
    Confirm(second, dialog);
    QTRY_VERIFY(SettingsOf(e2e::PlayerSettingsFile()).contains("hide=Ctrl+F12"));
    QTRY_VERIFY(SettingsOf(secondSettings).contains("hide=Ctrl+F12"));
    e2e::Client& first = *m_lobby->client;
    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+F12")));
    QTRY_VERIFY(Hidden(first) && Hidden(second));
    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+F12")));
    QTRY_VERIFY(Shown(first) && Shown(second));

    // The second takes the keys over from its own settings.
    m_lobby->client->Process().terminate();
    QTRY_VERIFY_WITH_TIMEOUT(second.Log().contains(kHolderLine), 20000);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return e2e::PressKey(QStringLiteral("ctrl+F12")) &&
                   QTest::qWaitFor([&] { return Hidden(second); }, 1000);
        },
        10000));
    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+F12")));
    QTRY_VERIFY(Shown(second));
}

QTEST_GUILESS_MAIN(tst_E2eHotkeys)
#include "tst_e2e_hotkeys.moc"

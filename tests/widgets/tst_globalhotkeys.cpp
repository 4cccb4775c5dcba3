/*
 * Exercises system-wide hotkeys against a real X server. Keys are pressed by the xdotool program,
 * the presses come back as signals gathered in a spy, and a second X connection plays another
 * program competing for the same key. Signals arrive only while the event loop runs, so the tests
 * poll for the expected list of ids. To show that a key stays silent, they press another
 * registered key after it and compare the whole list.
 */
#include "platform/globalhotkeys.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

constexpr std::uint32_t kKeysymF5 = 0xffc2;
constexpr std::uint32_t kKeysymF9 = 0xffc6;
constexpr std::uint32_t kKeysymF10 = 0xffc7;
constexpr std::uint32_t kKeysymF12 = 0xffc9;
// No key of the test display's keyboard makes it.
constexpr std::uint32_t kKeysymKanaA = 0x4b1;
// RivalGrab hands this value to xcb unchanged, so it has to be the X server's own modifier mask.
constexpr std::uint16_t kControl = platform::kModifierControl;
using platform::HotkeyId;
// A key registered after the one under test: once its press is in, the other's would be too.
constexpr HotkeyId kSentinelId = HotkeyId::Screenshot;

// A focused window that counts the key presses reaching it as ordinary keys.
class KeyCounter : public QWidget {
public:
    int keyPresses = 0;

protected:
    // Overrides event() and not keyPressEvent(), so that a press is counted before QWidget deals
    // with it, as it does with Tab.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keyPresses;
        return QWidget::event(event);
    }
};

// Waits for xdotool to exit, which keeps successive presses in order. A failed QCOMPARE here
// leaves only this helper: the test is marked as failed but its caller carries on.
void PressKey(const char* key)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("key"), QString::fromLatin1(key)}),
             0);
}

// Keeps the order of arrival and any repeats, so a comparison also catches a press reported twice.
QList<HotkeyId> HotkeyIds(const QSignalSpy& presses)
{
    QList<HotkeyId> ids;
    for (const QList<QVariant>& arguments : presses)
        ids << arguments.first().value<HotkeyId>();
    return ids;
}

// Another X client holding a key on the root window, as a rival program would.
class RivalGrab {
public:
    // The keysym must exist on the keyboard, since the first keycode found for it is used without
    // a check.
    explicit RivalGrab(std::uint32_t keysym, std::uint16_t modifiers = 0)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        m_keycode = codes[0];
        std::free(codes);
        xcb_key_symbols_free(symbols);
        // The checked form lets the next call wait for the server's verdict. A key already grabbed
        // by another client with the same modifiers comes back as an error, and no error means the
        // grab holds.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 0, m_root, modifiers, m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        granted = error == nullptr;
        std::free(error);
    }
    // The server drops a client's grabs when its connection closes. A temporary RivalGrab
    // therefore tries a key and gives it back within one statement.
    ~RivalGrab() { xcb_disconnect(m_connection); }

    bool granted = false;

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_keycode = 0;

public:
    xcb_keycode_t Keycode() const { return m_keycode; }
};

} // namespace

class tst_GlobalHotkeys : public QObject {
    Q_OBJECT

private slots:
    void keyPressesArriveAsTheirIds();
    void lockKeysDoNotHideTheKey();
    void focusedWindowDoesNotSwallowTheKey();
    void keyHeldByAnotherClientIsMissing();
    void unregisteredKeyIsReleased();
    void keyWithModifiersAnswersOnlyWithThem();
    void probeTellsHeldKeysAndLetsFreeOnesGo();
};

void tst_GlobalHotkeys::keyPressesArriveAsTheirIds()
{
    platform::GlobalHotkeys hotkeys;
    QSignalSpy presses(&hotkeys, &platform::GlobalHotkeys::pressed);
    QVERIFY(hotkeys.Register(HotkeyId::Refresh, {kKeysymF5}));
    QVERIFY(hotkeys.Register(HotkeyId::Hide, {kKeysymF9}));
    // One key cannot be held twice.
    QVERIFY(!hotkeys.Register(HotkeyId::Screenshot, {kKeysymF9}));

    // Pressed in the opposite order to their registration, so the ids must follow the keys. F9
    // must also still report Hide after the refused second registration.
    PressKey("F9");
    PressKey("F5");
    QTRY_COMPARE(HotkeyIds(presses), (QList<HotkeyId>{HotkeyId::Hide, HotkeyId::Refresh}));
}

void tst_GlobalHotkeys::lockKeysDoNotHideTheKey()
{
    platform::GlobalHotkeys hotkeys;
    QSignalSpy presses(&hotkeys, &platform::GlobalHotkeys::pressed);
    QVERIFY(hotkeys.Register(HotkeyId::Hide, {kKeysymF9}));

    // An X grab matches an exact modifier state, and an active lock key is part of that state. A
    // grab for bare F9 alone would miss these presses. Each lock key is pressed twice to leave the
    // display as it was.
    PressKey("Caps_Lock");
    PressKey("F9");
    PressKey("Caps_Lock");
    PressKey("Num_Lock");
    PressKey("F9");
    PressKey("Num_Lock");
    QTRY_COMPARE(HotkeyIds(presses), (QList<HotkeyId>{HotkeyId::Hide, HotkeyId::Hide}));
}

void tst_GlobalHotkeys::focusedWindowDoesNotSwallowTheKey()
{
    KeyCounter target;
    target.resize(200, 100);
    target.show();
    target.activateWindow();
    // Without the focus the window would get no keys anyway, and a count of zero would prove
    // nothing.
    QVERIFY(QTest::qWaitForWindowActive(&target));
    platform::GlobalHotkeys hotkeys;
    QSignalSpy presses(&hotkeys, &platform::GlobalHotkeys::pressed);
    QVERIFY(hotkeys.Register(HotkeyId::Hide, {kKeysymF9}));

    PressKey("F9");
    QTRY_COMPARE(HotkeyIds(presses), (QList<HotkeyId>{HotkeyId::Hide}));
    QCOMPARE(target.keyPresses, 0);
}

void tst_GlobalHotkeys::keyHeldByAnotherClientIsMissing()
{
    // Created before the hotkeys so that it gets the key first, and kept alive until the test
    // ends.
    RivalGrab rival(kKeysymF5);
    QVERIFY(rival.granted);
    platform::GlobalHotkeys hotkeys;
    QSignalSpy presses(&hotkeys, &platform::GlobalHotkeys::pressed);
    QVERIFY(!hotkeys.Register(HotkeyId::Refresh, {kKeysymF5}));
    QVERIFY(hotkeys.Register(kSentinelId, {kKeysymF10}));

    // Events arrive in order: once the sentinel is in, an F5 press would be too.
    PressKey("F5");
    PressKey("F10");
    QTRY_COMPARE(HotkeyIds(presses), (QList<HotkeyId>{kSentinelId}));
}

void tst_GlobalHotkeys::unregisteredKeyIsReleased()
{
    platform::GlobalHotkeys hotkeys;
    QSignalSpy presses(&hotkeys, &platform::GlobalHotkeys::pressed);
    QVERIFY(hotkeys.Register(HotkeyId::Hide, {kKeysymF9}));
    QVERIFY(hotkeys.Register(kSentinelId, {kKeysymF10}));
    // Shows that the key really is held beforehand; otherwise the same attempt at the end would
    // succeed even if Unregister() did nothing.
    QVERIFY(!RivalGrab(kKeysymF9).granted);
    hotkeys.Unregister(HotkeyId::Hide);

    PressKey("F9");
    PressKey("F10");
    QTRY_COMPARE(HotkeyIds(presses), (QList<HotkeyId>{kSentinelId}));
    // Released: another program may take it now.
    QVERIFY(RivalGrab(kKeysymF9).granted);
}

void tst_GlobalHotkeys::keyWithModifiersAnswersOnlyWithThem()
{
    platform::GlobalHotkeys hotkeys;
    QSignalSpy presses(&hotkeys, &platform::GlobalHotkeys::pressed);
    QVERIFY(hotkeys.Register(HotkeyId::Hide, {kKeysymF12, kControl}));
    QVERIFY(hotkeys.Register(kSentinelId, {kKeysymF10}));
    // The key is held with its modifier only: alone, or with another besides, it is free.
    QVERIFY(RivalGrab(kKeysymF12).granted);
    // The same key with Control is refused, because grabs are kept apart by their modifiers.
    QVERIFY(!RivalGrab(kKeysymF12, kControl).granted);

    // Five presses of the two keys give three ids: F12 alone and with Control and Shift give none,
    // Control with F12 gives Hide both without and with Num Lock, and F10 closes the list.
    PressKey("F12");
    PressKey("ctrl+shift+F12");
    PressKey("ctrl+F12");
    PressKey("Num_Lock");
    PressKey("ctrl+F12");
    PressKey("Num_Lock");
    PressKey("F10");
    QTRY_COMPARE(HotkeyIds(presses),
                 (QList<HotkeyId>{HotkeyId::Hide, HotkeyId::Hide, kSentinelId}));
}

void tst_GlobalHotkeys::probeTellsHeldKeysAndLetsFreeOnesGo()
{
    RivalGrab rival(kKeysymF5, kControl);
    QVERIFY(rival.granted);
    // Turns the rival's keycode back into a keysym, which must be the one it was made from.
    QCOMPARE(platform::UnshiftedKeysym(rival.Keycode()), kKeysymF5);
    QCOMPARE(platform::ProbeGrab({kKeysymF5, kControl}), platform::GrabProbe::HeldElsewhere);
    // The rival holds F5 with Control only, so plain F5 counts as free.
    QCOMPARE(platform::ProbeGrab({kKeysymF5}), platform::GrabProbe::Free);
    QCOMPARE(platform::ProbeGrab({kKeysymKanaA}), platform::GrabProbe::NotOnKeyboard);
    // Asked, not taken: the key stays free for any program, the client included.
    QVERIFY(RivalGrab(kKeysymF5).granted);
    // The rival still has Control with F5 at this point, and that does not stand in the way of
    // registering the plain key.
    platform::GlobalHotkeys hotkeys;
    QVERIFY(hotkeys.Register(HotkeyId::Refresh, {kKeysymF5}));
}

QTEST_MAIN(tst_GlobalHotkeys)
#include "tst_globalhotkeys.moc"

#include "base/clientmessages.h"
#include "messagerecorder.h"
#include "platform/globalhotkeys.h"
#include "platform/windowmessage.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

constexpr std::uint32_t kKeysymF5 = 0xffc2;
constexpr std::uint32_t kKeysymF9 = 0xffc6;
constexpr std::uint32_t kKeysymF10 = 0xffc7;
constexpr int kSentinelId = 7;

// Also counts the key presses that reach it as ordinary keys.
class KeyRecorder : public MessageRecorder {
public:
    int keyPresses = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keyPresses;
        return MessageRecorder::event(event);
    }
};

void PressKey(const char* key)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("key"), QString::fromLatin1(key)}),
             0);
}

QList<std::uintptr_t> HotkeyIds(const MessageRecorder& recorder)
{
    QList<std::uintptr_t> ids;
    for (const auto& message : recorder.Messages()) {
        if (message.message == WM_HOTKEY)
            ids << message.wParam;
    }
    return ids;
}

// Another X client holding a key on the root window, as a rival program would.
class RivalGrab {
public:
    explicit RivalGrab(std::uint32_t keysym) : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        m_keycode = codes[0];
        std::free(codes);
        xcb_key_symbols_free(symbols);
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 0, m_root, 0, m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        granted = error == nullptr;
        std::free(error);
    }
    ~RivalGrab() { xcb_disconnect(m_connection); }

    bool granted = false;

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_keycode = 0;
};

} // namespace

class tst_GlobalHotkeys : public QObject {
    Q_OBJECT

private slots:
    void keyPressesArriveAsHotkeyMessages();
    void lockKeysDoNotHideTheKey();
    void focusedWindowDoesNotSwallowTheKey();
    void keyHeldByAnotherClientIsMissing();
    void unregisteredKeyIsReleased();
};

void tst_GlobalHotkeys::keyPressesArriveAsHotkeyMessages()
{
    KeyRecorder target;
    platform::GlobalHotkeys hotkeys(&target);
    QVERIFY(hotkeys.Register(HOTKEY_ID_REFRESH, kKeysymF5));
    QVERIFY(hotkeys.Register(HOTKEY_ID_HIDE, kKeysymF9));
    // One key cannot be held twice.
    QVERIFY(!hotkeys.Register(99, kKeysymF9));

    PressKey("F9");
    PressKey("F5");
    QTRY_COMPARE(HotkeyIds(target), (QList<std::uintptr_t>{120, 116}));
    QCOMPARE(target.Messages().first().lParam, 0);
}

void tst_GlobalHotkeys::lockKeysDoNotHideTheKey()
{
    KeyRecorder target;
    platform::GlobalHotkeys hotkeys(&target);
    QVERIFY(hotkeys.Register(HOTKEY_ID_HIDE, kKeysymF9));

    PressKey("Caps_Lock");
    PressKey("F9");
    PressKey("Caps_Lock");
    PressKey("Num_Lock");
    PressKey("F9");
    PressKey("Num_Lock");
    QTRY_COMPARE(HotkeyIds(target), (QList<std::uintptr_t>{120, 120}));
}

void tst_GlobalHotkeys::focusedWindowDoesNotSwallowTheKey()
{
    KeyRecorder target;
    target.resize(200, 100);
    target.show();
    target.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&target));
    platform::GlobalHotkeys hotkeys(&target);
    QVERIFY(hotkeys.Register(HOTKEY_ID_HIDE, kKeysymF9));

    PressKey("F9");
    QTRY_COMPARE(HotkeyIds(target), (QList<std::uintptr_t>{120}));
    QCOMPARE(target.keyPresses, 0);
}

void tst_GlobalHotkeys::keyHeldByAnotherClientIsMissing()
{
    RivalGrab rival(kKeysymF5);
    QVERIFY(rival.granted);
    KeyRecorder target;
    platform::GlobalHotkeys hotkeys(&target);
    QVERIFY(!hotkeys.Register(HOTKEY_ID_REFRESH, kKeysymF5));
    QVERIFY(hotkeys.Register(kSentinelId, kKeysymF10));

    // Events arrive in order: once the sentinel is in, an F5 message would be too.
    PressKey("F5");
    PressKey("F10");
    QTRY_COMPARE(HotkeyIds(target), (QList<std::uintptr_t>{kSentinelId}));
}

void tst_GlobalHotkeys::unregisteredKeyIsReleased()
{
    KeyRecorder target;
    platform::GlobalHotkeys hotkeys(&target);
    QVERIFY(hotkeys.Register(HOTKEY_ID_HIDE, kKeysymF9));
    QVERIFY(hotkeys.Register(kSentinelId, kKeysymF10));
    QVERIFY(!RivalGrab(kKeysymF9).granted);
    hotkeys.Unregister(HOTKEY_ID_HIDE);

    PressKey("F9");
    PressKey("F10");
    QTRY_COMPARE(HotkeyIds(target), (QList<std::uintptr_t>{kSentinelId}));
    // Released: another program may take it now.
    QVERIFY(RivalGrab(kKeysymF9).granted);
}

QTEST_MAIN(tst_GlobalHotkeys)
#include "tst_globalhotkeys.moc"

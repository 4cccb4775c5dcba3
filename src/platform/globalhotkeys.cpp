/*
 * Turns a chord into a keycode, grabs it on the X root window and reports its presses through the
 * application's native event filter. Register fills m_grabs, nativeEventFilter looks key events up
 * there by keycode and modifiers, and Unregister and the destructor release the grabs. ProbeGrab
 * and UnshiftedKeysym need no object and use the same application connection. Without an X
 * connection the filter is not installed and Register returns false.
 */
#include "platform/globalhotkeys.h"

#include "platform/platformlog.h"
#include "platform/x11connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// A grab is exact about modifiers, so Caps Lock and Num Lock (Mod2) must not hide the key.
constexpr std::array<std::uint16_t, 4> kLockStates = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                      XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

// The application's X connection and root window; a null connection without one.
struct X11Root {
    xcb_connection_t* connection = nullptr;
    std::uint32_t root = 0;
};

X11Root ApplicationRoot()
{
    xcb_connection_t* connection = ApplicationConnection();
    if (connection == nullptr)
        return {};
    return {connection, RootWindow(connection)};
}

// Gives the first keycode that produces the symbol, or 0 when none does. X keycodes start at 8, so
// 0 cannot be mistaken for a key.
std::uint8_t KeycodeFor(xcb_connection_t* connection, std::uint32_t keysym)
{
    KeySymbols symbols(xcb_key_symbols_alloc(connection));
    if (!symbols)
        return 0;
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
    return codes ? codes.get()[0] : 0;
}

// Also used after a partly refused grab: releasing a combination this client does not hold has no
// effect.
void UngrabAllLockStates(const X11Root& x, std::uint8_t keycode, std::uint16_t modifiers)
{
    for (const std::uint16_t state : kLockStates)
        xcb_ungrab_key(x.connection, keycode, x.root, modifiers | state);
    // Nothing here waits for a reply, so the flush is what sends the releases out now.
    xcb_flush(x.connection);
}

bool GrabAllLockStates(const X11Root& x, std::uint8_t keycode, std::uint16_t modifiers)
{
    // Not owner-events: every press is reported on the root, even while one of our own
    // windows has the focus, so the filter sees one kind of event.
    bool allGranted = true;
    // For Ctrl (0x4) the four grabs are made with 0x4, 0x6, 0x14 and 0x16.
    for (const std::uint16_t state : kLockStates) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(x.connection, 0, x.root, modifiers | state, keycode,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The check waits for the server's answer, so a refusal is known before the function
        // returns; the error is the caller's to free.
        if (xcb_generic_error_t* error = xcb_request_check(x.connection, cookie)) {
            std::free(error);
            allGranted = false;
        }
    }
    // Half a key is worse than none: release what was granted.
    if (!allGranted)
        UngrabAllLockStates(x, keycode, modifiers);
    return allGranted;
}

} // namespace

GlobalHotkeys::GlobalHotkeys(QObject* parent) : QObject(parent)
{
    const X11Root x = ApplicationRoot();
    if (x.connection == nullptr)
        return;
    m_connection = x.connection;
    m_root = x.root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotkeys::~GlobalHotkeys()
{
    // Unregister erases one entry with the last one's id, so each pass shortens the list until it
    // is empty.
    while (!m_grabs.empty())
        Unregister(m_grabs.back().id);
    if (m_connection != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GlobalHotkeys::Register(HotkeyId id, const HotkeyChord& chord)
{
    if (m_connection == nullptr)
        return false;
    const std::uint8_t keycode = KeycodeFor(m_connection, chord.keysym);
    // The X server would grant this client the same grab again, so a key already in m_grabs has to
    // be caught here.
    if (keycode == 0 || Find(keycode, chord.modifiers) != nullptr) {
        qCWarning(lcPlatform, "System-wide key %s not registered: %s",
                  qUtf8Printable(FormatChord(chord)),
                  keycode == 0 ? "no key of the keyboard produces it" : "already registered");
        return false;
    }
    if (!GrabAllLockStates({m_connection, m_root}, keycode, chord.modifiers)) {
        qCWarning(lcPlatform,
                  "System-wide key %s not registered: the X server refused the grab "
                  "(another program holds it)",
                  qUtf8Printable(FormatChord(chord)));
        return false;
    }
    m_grabs.push_back({id, keycode, chord.modifiers});
    return true;
}

// Releases the first grab held under the id; an unknown id is ignored.
void GlobalHotkeys::Unregister(HotkeyId id)
{
    const auto it = std::find_if(m_grabs.begin(), m_grabs.end(),
                                 [id](const Grab& grab) { return grab.id == id; });
    if (it == m_grabs.end())
        return;
    UngrabAllLockStates({m_connection, m_root}, it->keycode, it->modifiers);
    m_grabs.erase(it);
}

// The pointer leads into m_grabs and holds only until the next Register or Unregister.
const GlobalHotkeys::Grab* GlobalHotkeys::Find(std::uint8_t keycode, std::uint16_t modifiers) const
{
    const auto it = std::find_if(m_grabs.begin(), m_grabs.end(), [=](const Grab& grab) {
        return grab.keycode == keycode && grab.modifiers == modifiers;
    });
    return it == m_grabs.end() ? nullptr : &*it;
}

bool GlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by SendEvent and is no part of the type.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout, so the cast fits both.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // The state also names the locks and the mouse buttons held, which no grab tells apart.
    const Grab* grab = Find(key->detail, key->state & kChordModifiers);
    if (grab == nullptr || key->event != m_root)
        return false;
    // The slots may unregister keys, which would leave grab dangling, so it is not used after the
    // signal. A release is swallowed without a signal.
    if (type == XCB_KEY_PRESS)
        emit pressed(grab->id);
    return true;
}

GrabProbe ProbeGrab(const HotkeyChord& chord)
{
    const X11Root x = ApplicationRoot();
    // Without X no refusal can be learned, and the answer is Free.
    if (x.connection == nullptr)
        return GrabProbe::Free;
    const std::uint8_t keycode = KeycodeFor(x.connection, chord.keysym);
    if (keycode == 0)
        return GrabProbe::NotOnKeyboard;
    if (!GrabAllLockStates(x, keycode, chord.modifiers))
        return GrabProbe::HeldElsewhere;
    UngrabAllLockStates(x, keycode, chord.modifiers);
    return GrabProbe::Free;
}

std::uint32_t UnshiftedKeysym(std::uint32_t keycode)
{
    const X11Root x = ApplicationRoot();
    // A keycode has 8 bits; the cast below would cut a larger value down to some other key.
    if (x.connection == nullptr || keycode > 255)
        return 0;
    KeySymbols symbols(xcb_key_symbols_alloc(x.connection));
    return symbols ? xcb_key_symbols_get_keysym(symbols.get(), xcb_keycode_t(keycode), 0) : 0;
}

} // namespace platform

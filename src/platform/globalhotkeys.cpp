#include "platform/globalhotkeys.h"

#include "platform/platformlog.h"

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

std::uint8_t KeycodeFor(xcb_connection_t* connection, std::uint32_t keysym)
{
    std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter> symbols(
        xcb_key_symbols_alloc(connection));
    if (!symbols)
        return 0;
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
    return codes ? codes.get()[0] : 0;
}

} // namespace

GlobalHotkeys::GlobalHotkeys(QObject* parent) : QObject(parent)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers as X11 without a connection.
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    m_connection = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotkeys::~GlobalHotkeys()
{
    while (!m_grabs.empty())
        Unregister(m_grabs.back().id);
    if (m_connection != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GlobalHotkeys::Register(HotkeyId id, std::uint32_t keysym)
{
    if (m_connection == nullptr)
        return false;
    const std::uint8_t keycode = KeycodeFor(m_connection, keysym);
    if (keycode == 0 || FindByKeycode(keycode) != nullptr) {
        qCWarning(lcPlatform, "System-wide key 0x%x not registered: %s", unsigned(keysym),
                  keycode == 0 ? "no key of the keyboard produces it" : "already registered");
        return false;
    }
    if (!GrabAllLockStates(keycode)) {
        qCWarning(lcPlatform,
                  "System-wide key 0x%x not registered: the X server refused the grab "
                  "(another program holds it)",
                  unsigned(keysym));
        return false;
    }
    m_grabs.push_back({id, keycode});
    return true;
}

void GlobalHotkeys::Unregister(HotkeyId id)
{
    const auto it = std::find_if(m_grabs.begin(), m_grabs.end(),
                                 [id](const Grab& grab) { return grab.id == id; });
    if (it == m_grabs.end())
        return;
    UngrabAllLockStates(it->keycode);
    m_grabs.erase(it);
}

bool GlobalHotkeys::GrabAllLockStates(std::uint8_t keycode)
{
    // Not owner-events: every press is reported on the root, even while one of our own
    // windows has the focus, so the filter sees one kind of event.
    bool allGranted = true;
    for (const std::uint16_t state : kLockStates) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 0, m_root, state, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            std::free(error);
            allGranted = false;
        }
    }
    // Half a key is worse than none: release what was granted.
    if (!allGranted)
        UngrabAllLockStates(keycode);
    return allGranted;
}

void GlobalHotkeys::UngrabAllLockStates(std::uint8_t keycode)
{
    for (const std::uint16_t state : kLockStates)
        xcb_ungrab_key(m_connection, keycode, m_root, state);
    xcb_flush(m_connection);
}

const GlobalHotkeys::Grab* GlobalHotkeys::FindByKeycode(std::uint8_t keycode) const
{
    const auto it = std::find_if(m_grabs.begin(), m_grabs.end(),
                                 [keycode](const Grab& grab) { return grab.keycode == keycode; });
    return it == m_grabs.end() ? nullptr : &*it;
}

bool GlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    const Grab* grab = FindByKeycode(key->detail);
    if (grab == nullptr || key->event != m_root)
        return false;
    if (type == XCB_KEY_PRESS)
        emit pressed(grab->id);
    return true;
}

} // namespace platform

#pragma once

#include "platform/hotkeyid.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace platform {

// The X keysyms of the keys the client grabs.
inline constexpr std::uint32_t kKeysymF5 = 0xffc2;
inline constexpr std::uint32_t kKeysymF8 = 0xffc5;
inline constexpr std::uint32_t kKeysymF9 = 0xffc6;

// System-wide keys without modifiers, grabbed on the X root window. A press of a grabbed
// key is reported by pressed, with the id it was registered under.
class GlobalHotkeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit GlobalHotkeys(QObject* parent = nullptr);
    ~GlobalHotkeys() override;

    GlobalHotkeys(const GlobalHotkeys&) = delete;
    GlobalHotkeys& operator=(const GlobalHotkeys&) = delete;

    // Grabs the key with the X keysym; false when the key is unknown or another client
    // already holds it, in which case that key is simply missing.
    bool Register(HotkeyId id, std::uint32_t keysym);
    void Unregister(HotkeyId id);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void pressed(platform::HotkeyId id);

private:
    struct Grab {
        HotkeyId id;
        std::uint8_t keycode;
    };

    bool GrabAllLockStates(std::uint8_t keycode);
    void UngrabAllLockStates(std::uint8_t keycode);
    const Grab* FindByKeycode(std::uint8_t keycode) const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::vector<Grab> m_grabs;
};

} // namespace platform

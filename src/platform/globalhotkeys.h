#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace platform {

// The X keysyms of the keys the client grabs.
inline constexpr std::uint32_t kKeysymF5 = 0xffc2;
inline constexpr std::uint32_t kKeysymF8 = 0xffc5;
inline constexpr std::uint32_t kKeysymF9 = 0xffc6;

// System-wide keys without modifiers, grabbed on the X root window. A press of a grabbed
// key reaches the target as a posted WM_HOTKEY message whose WPARAM is the key's id.
class GlobalHotkeys : public QAbstractNativeEventFilter {
public:
    explicit GlobalHotkeys(QObject* target);
    ~GlobalHotkeys() override;

    GlobalHotkeys(const GlobalHotkeys&) = delete;
    GlobalHotkeys& operator=(const GlobalHotkeys&) = delete;

    // Grabs the key with the X keysym; false when the key is unknown or another client
    // already holds it, in which case that key is simply missing.
    bool Register(int id, std::uint32_t keysym);
    void Unregister(int id);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        int id;
        std::uint8_t keycode;
    };

    bool GrabAllLockStates(std::uint8_t keycode);
    void UngrabAllLockStates(std::uint8_t keycode);
    const Grab* FindByKeycode(std::uint8_t keycode) const;

    QPointer<QObject> m_target;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::vector<Grab> m_grabs;
};

} // namespace platform

#pragma once

#include "platform/hotkeychord.h"
#include "platform/hotkeyid.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace platform {

// System-wide keys, each with its modifiers, grabbed on the X root window. A press of a
// grabbed key is reported by pressed, with the id it was registered under.
class GlobalHotkeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit GlobalHotkeys(QObject* parent = nullptr);
    ~GlobalHotkeys() override;

    GlobalHotkeys(const GlobalHotkeys&) = delete;
    GlobalHotkeys& operator=(const GlobalHotkeys&) = delete;

    // Grabs the key with its modifiers; false when no key of the keyboard makes it or another
    // client already holds it, in which case that key is simply missing.
    bool Register(HotkeyId id, const HotkeyChord& chord);
    void Unregister(HotkeyId id);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void pressed(platform::HotkeyId id);

private:
    struct Grab {
        HotkeyId id;
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };

    const Grab* Find(std::uint8_t keycode, std::uint16_t modifiers) const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::vector<Grab> m_grabs;
};

// Whether a key could be grabbed now, asked of the X server by grabbing it and letting go at
// once. Keys this process holds itself must not be asked: the X server lets a client grab
// its own keys again, and the release would drop them.
enum class GrabProbe { Free, HeldElsewhere, NotOnKeyboard };
GrabProbe ProbeGrab(const HotkeyChord& chord);

// The symbol of the key with that X keycode, unshifted: what a grab of it is made for.
// 0 without an X display.
std::uint32_t UnshiftedKeysym(std::uint32_t keycode);

} // namespace platform

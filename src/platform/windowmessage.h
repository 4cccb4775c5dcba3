#pragma once

#include <QEvent>

#include <cstdint>

class QObject;

namespace platform {

// A private window message: the message code with its two parameters.
struct WindowMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;

    friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// Carries a WindowMessage through Qt's event queue to the receiving window.
class WindowMessageEvent : public QEvent {
public:
    explicit WindowMessageEvent(const WindowMessage& message);

    static QEvent::Type EventType();
    const WindowMessage& Message() const { return m_message; }

private:
    WindowMessage m_message;
};

// Queued behind everything already posted, delivered in order.
void PostMessage(QObject* target, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// Delivered before returning; true when the target handled it.
bool SendMessage(QObject* target, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

} // namespace platform

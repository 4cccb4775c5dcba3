#include "platform/windowmessage.h"

#include <QCoreApplication>

namespace platform {

WindowMessageEvent::WindowMessageEvent(const WindowMessage& message)
    : QEvent(EventType()), m_message(message)
{
}

QEvent::Type WindowMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* target, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (target == nullptr)
        return;
    QCoreApplication::postEvent(target, new WindowMessageEvent({message, wParam, lParam}));
}

bool SendMessage(QObject* target, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (target == nullptr)
        return false;
    WindowMessageEvent event({message, wParam, lParam});
    return QCoreApplication::sendEvent(target, &event);
}

} // namespace platform

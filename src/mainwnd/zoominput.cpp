/*
 * Turns key presses and wheel turns anywhere in the application into zoom requests for one window.
 * The event filter first asks the zoom rules what the event means, then checks that it was sent to
 * a widget inside the window. Only when both hold does it emit the action and swallow the event.
 */
#include "mainwnd/zoominput.h"

#include "mainwnd/zoomrules.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

mainwnd::ClientAction ZoomActionFor(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return mainwnd::ZoomActionForKey(key->key(), key->modifiers());
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        return mainwnd::ZoomActionForWheel(wheel->angleDelta().y(), wheel->modifiers());
    }
    default:
        return mainwnd::ClientAction::None;
    }
}

} // namespace

ZoomInput::ZoomInput(QWidget* window) : m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool ZoomInput::eventFilter(QObject* watched, QEvent* event)
{
    const mainwnd::ClientAction action = ZoomActionFor(event);
    if (action == mainwnd::ClientAction::None)
        return false;
    // Objects that are not widgets get events as well, and those pass through. m_window turns null
    // once the window is destroyed.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || m_window == nullptr || widget->window() != m_window)
        return false;
    emit zoomRequested(action);
    return true;
}

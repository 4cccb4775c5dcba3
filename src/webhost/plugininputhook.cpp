#include "webhost/plugininputhook.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWebEngineView>

void PluginInputHook::Follow(QWebEngineView* view)
{
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (view != nullptr)
        view->installEventFilter(this);
    HookPluginWindows(view);
}

void PluginInputHook::HookPluginWindows(QWebEngineView* view)
{
    // The page is drawn by the view's focus proxy, the engine's render widget.
    if (view != nullptr)
        Hook(view->focusProxy());
}

void PluginInputHook::Hook(QWidget* page)
{
    if (page == nullptr || page == m_hookedPage)
        return;
    if (m_hookedPage)
        m_hookedPage->removeEventFilter(this);
    page->installEventFilter(this);
    m_hookedPage = page;
}

bool PluginInputHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return FilterPageInput(watched, event);
    // The new widget is the view's focus proxy by the time the view lays it out.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildPolished)
        HookPluginWindows(m_view);
    return false;
}

bool PluginInputHook::FilterPageInput(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            return false;
        static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
        return true;
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu:
        // Qt's own echo of the swallowed press; the keyboard's menu key still reaches the page.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
    default:
        return false;
    }
}

#include "flash/backgroundplay.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Far outside every screen: the engine maps the holder's window all the same.
const QPoint kOffScreen(-30000, -30000);

} // namespace

BackgroundPlay::BackgroundPlay(QWebEngineView* view) : m_view(view)
{
    // No window manager, taskbar, focus or input for the holder: nobody is to notice it.
    m_holder.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    m_holder.setAttribute(Qt::WA_DontShowOnScreen);
    // The page goes on drawing its frames into the parked view; none of them is to be painted
    // into the holder's window and sent to the display, which shows nothing of it. A view
    // parked here takes this on, and drops it again when it goes home.
    m_holder.setUpdatesEnabled(false);
    m_holder.move(kOffScreen);
    connect(view->page(), &QWebEnginePage::visibleChanged, this, &BackgroundPlay::KeepPageVisible);
}

void BackgroundPlay::Park()
{
    if (!m_view || IsParked())
        return;
    m_home = m_view->parentWidget();
    m_geometry = m_view->geometry();
    m_hadFocus = m_view->window()->isActiveWindow() && m_view->hasFocus();
    m_holder.resize(m_geometry.size());
    m_holder.show();
    m_view->setParent(&m_holder);
    m_view->setGeometry(QRect(QPoint(), m_geometry.size()));
    m_view->show();
}

void BackgroundPlay::Return()
{
    if (!m_view || !IsParked())
        return;
    m_view->setParent(m_home);
    m_view->setGeometry(m_geometry);
    m_view->show();
    if (m_hadFocus)
        m_view->setFocus();
    m_home = nullptr;
    m_holder.hide();
}

// The engine tells the page it is hidden when its window is minimised; it is told back as
// soon as the event has passed.
void BackgroundPlay::KeepPageVisible(bool visible)
{
    if (visible || !m_view)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_view && m_view->page())
            m_view->page()->setVisible(true);
    });
}

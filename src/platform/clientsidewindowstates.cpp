#include "platform/clientsidewindowstates.h"

#include "platform/platformlog.h"
#include "platform/x11connection.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

ManagedStates WindowManagerStates()
{
    xcb_connection_t* connection = ApplicationConnection();
    // Without X (the offscreen platform), Qt's own states are all there is.
    if (connection == nullptr)
        return {};
    const xcb_window_t root = RootWindow(connection);
    const std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0,
                         4096),
        nullptr));
    if (!reply || reply->format != 32)
        return {.maximise = false, .minimise = false};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    const auto supports = [&](const char* name) {
        return std::find(atoms, atoms + count, Atom(connection, name)) != atoms + count;
    };
    return {.maximise = supports("_NET_WM_STATE_MAXIMIZED_VERT"),
            .minimise = supports("_NET_WM_ACTION_MINIMIZE")};
}

ClientSideWindowStates::ClientSideWindowStates(QWidget* window)
    : m_window(window), m_managed(WindowManagerStates())
{
    if (m_managed.maximise && m_managed.minimise)
        return;
    qCInfo(lcPlatform) << "The window manager keeps no maximised" << !m_managed.maximise
                       << "or minimised" << !m_managed.minimise << "state: the client does";
    window->installEventFilter(this);
}

bool ClientSideWindowStates::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::WindowStateChange || m_restoringState)
        return false;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (!m_managed.maximise)
        FollowMaximised(before, m_window->windowState());
    if (!m_managed.minimise)
        FollowMinimised(before, m_window->windowState());
    return false;
}

void ClientSideWindowStates::FollowMaximised(Qt::WindowStates before, Qt::WindowStates now)
{
    // Full screen and minimised come back to the maximised state as they left it.
    if ((before | now) & (Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const bool wasMaximised = before.testFlag(Qt::WindowMaximized);
    const bool isMaximised = now.testFlag(Qt::WindowMaximized);
    if (isMaximised && !wasMaximised) {
        m_normalGeometry = m_window->geometry();
        PlaceKeepingState(m_window->screen()->availableGeometry(), now);
    } else if (wasMaximised && !isMaximised && m_normalGeometry.isValid()) {
        PlaceKeepingState(m_normalGeometry, now);
    }
}

// Qt takes a top-level window whose geometry the program sets for a normal one and drops its
// maximised state without a word; here that state is the client's own and stays.
void ClientSideWindowStates::PlaceKeepingState(const QRect& geometry, Qt::WindowStates state)
{
    m_window->setGeometry(geometry);
    if (m_window->windowState() == state)
        return;
    const QScopedValueRollback restoring(m_restoringState, true);
    m_window->setWindowState(state);
}

// Out of the player's sight, as a minimised window is; F9 and the tray icon bring it back as
// they bring back a minimised one. Qt's showMinimized maps the window after it has changed
// its state, so the window goes once that is done.
void ClientSideWindowStates::FollowMinimised(Qt::WindowStates before, Qt::WindowStates now)
{
    if (now.testFlag(Qt::WindowMinimized) && !before.testFlag(Qt::WindowMinimized))
        QMetaObject::invokeMethod(m_window, &QWidget::hide, Qt::QueuedConnection);
}

} // namespace platform

/*
 * Makes a window fill the screen's available area when the window manager has no maximised state.
 * The constructor asks once, through the root window's list of supported features, and installs
 * the event filter only if that state is missing. From then on the window's state changes go to
 * Follow, which saves the geometry on entering the maximised state and sets it again on leaving.
 * The filter only watches and consumes no event.
 */
#include "platform/clientsidemaximise.h"

#include "platform/platformlog.h"

#include <QEvent>
#include <QGuiApplication>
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
    // The 0 lets the server create an atom it does not have yet, so XCB_ATOM_NONE means the
    // request itself failed.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

bool WindowManagerMaximises()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without X (the offscreen platform), Qt's own states are all there is.
    if (x11 == nullptr || x11->connection() == nullptr)
        return true;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    // The vertical atom stands for both directions; the horizontal one is not looked up.
    const xcb_atom_t maximised = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    // The format is 0 when the root window lacks the property; a manager that names nothing counts
    // as one that does not maximise.
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 240 bytes are 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, maximised) != atoms + count;
}

ClientSideMaximise::ClientSideMaximise(QWidget* window) : m_window(window)
{
    if (WindowManagerMaximises())
        return;
    qCInfo(lcPlatform) << "The window manager does not maximise windows: the client does";
    window->installEventFilter(this);
}

bool ClientSideMaximise::eventFilter(QObject* watched, QEvent* event)
{
    // The event carries only the state before the change; the present one is read from the window.
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        Follow(static_cast<QWindowStateChangeEvent*>(event)->oldState(), m_window->windowState());
    return false;
}

void ClientSideMaximise::Follow(Qt::WindowStates before, Qt::WindowStates now)
{
    // Full screen and minimised are the manager's; they come back to the maximised state.
    if ((before | now) & (Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const bool wasMaximised = before.testFlag(Qt::WindowMaximized);
    const bool isMaximised = now.testFlag(Qt::WindowMaximized);
    if (isMaximised && !wasMaximised) {
        // Has to be read before the window is moved, or the place to return to is lost.
        m_normalGeometry = m_window->geometry();
        m_window->setGeometry(m_window->screen()->availableGeometry());
    } else if (wasMaximised && !isMaximised && m_normalGeometry.isValid()) {
        // Reached only with a saved place: a window already maximised when the filter was
        // installed has none, and keeps its geometry.
        m_window->setGeometry(m_normalGeometry);
    }
}

} // namespace platform

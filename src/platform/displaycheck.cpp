/*
 * Finds the terminal line for a missing display by trying the X server that DISPLAY names, and
 * looks for a Wayland socket just when DISPLAY is empty.
 */
#include "platform/displaycheck.h"

#include "base/texttable.h"

#include <QDir>
#include <QFileInfo>

#include <xcb/xcb.h>

namespace platform {

namespace {

bool HasWaylandSession()
{
    // An absolute WAYLAND_DISPLAY is used as it stands; a relative one, such as the default, is
    // looked up in XDG_RUNTIME_DIR.
    QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (QDir::isRelativePath(socket))
        socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + socket;
    return QFileInfo(socket).exists();
}

} // namespace

QString MissingDisplay()
{
    // Another platform asked for by name (offscreen, say) needs no display.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return HasWaylandSession() ? TextOnlyWayland : TextNoDisplay;
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect does not return null on failure, so the error shows here and the connection
    // still has to be disconnected.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers ? QString() : TextDisplayUnreachable.arg(QString::fromLocal8Bit(display));
}

} // namespace platform

/*
 * Asks the X server for the pointer's place relative to the window and scales the answer to
 * logical coordinates. The call waits for the server's reply.
 */
#include "platform/pointerposition.h"

#include "platform/x11connection.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {

std::optional<QPointF> PointerInWindow(const QWidget& window)
{
    xcb_connection_t* connection = ApplicationConnection();
    if (connection == nullptr)
        return std::nullopt;
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(
            connection, xcb_query_pointer(connection, static_cast<xcb_window_t>(window.winId())),
            nullptr),
        &std::free);
    // On another screen the window coordinates carry no position, so there is nothing to return.
    if (!reply || !reply->same_screen)
        return std::nullopt;
    // Dividing as floating point keeps the fraction: device pixel 301 at a ratio of 1.5 gives
    // about 200.67.
    return QPointF(reply->win_x, reply->win_y) / window.devicePixelRatio();
}

} // namespace platform

#pragma once

#include <xcb/xcb.h>

namespace platform {

// The application's own X connection; null where there is none (the offscreen platform
// answers as X11 without a connection).
xcb_connection_t* ApplicationConnection();

// The root window of the connection's screen.
xcb_window_t RootWindow(xcb_connection_t* connection);

} // namespace platform

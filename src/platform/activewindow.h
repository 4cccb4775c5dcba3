#pragma once

#include <QtGlobal>

namespace platform {

// The window the desktop names as active (_NET_ACTIVE_WINDOW on the X root window); 0 when
// there is no X connection, the window manager does not say, or nothing is active.
quint32 ActiveX11Window();

} // namespace platform

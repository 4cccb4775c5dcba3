#pragma once

class QProcessEnvironment;

namespace platform {

// Whether the desktop runs a Wayland session. The client then runs through XWayland, where an
// X key grab sees keys only while one of the client's own windows has the focus.
bool IsWaylandSession(const QProcessEnvironment& environment);

} // namespace platform

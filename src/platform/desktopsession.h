#pragma once

class QProcessEnvironment;

namespace platform {

// Whether the desktop runs a Wayland session. The client then runs through XWayland, where an
// X key grab sees keys only while one of the client's own windows has the focus.
bool IsWaylandSession(const QProcessEnvironment& environment);

// Whether a panel on the session bus shows StatusNotifier items (KDE Plasma, GNOME with its
// AppIndicator extension, XFCE's plugin). Qt then hands the tray icon to that panel instead of
// an old-style tray, and the panel reports a click on it as the item's activation.
bool StatusNotifierHostRuns();

} // namespace platform

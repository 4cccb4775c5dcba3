#pragma once

namespace platform {

// Settings that must be in place before the application object exists: the window shape
// and global keys need X11, so a Wayland session runs the client through XWayland; the
// browser engine needs shared OpenGL contexts; the process may open as many files as the
// system lets it.
void PrepareProcessEnvironment();

} // namespace platform

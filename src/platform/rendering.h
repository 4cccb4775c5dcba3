#pragma once

namespace platform {

// Where OpenGL runs on the processor (a virtual display, a machine without a driver), the
// web view's OpenGL composition costs several times what drawing in software costs: the
// client then draws its web views in software. A real GPU keeps OpenGL, and a backend the
// user chose (QT_QUICK_BACKEND) is kept. Call once the application object exists and
// before the first web view.
void ChooseRendering();

} // namespace platform

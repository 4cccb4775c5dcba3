#pragma once

#include <QString>

namespace flash {

// The script that compiles the emulator's WebAssembly ahead in a page that is no game and
// keeps it while the page lives, so that a game page after it in the same renderer process
// starts without compiling. It is meant for the client's own script world, runs nothing of
// the emulator, and reports a failure in a console line that begins with voice. Empty when
// there is no emulator to prepare.
QString EmulatorWarmupScript(const QString& voice);

} // namespace flash

#pragma once

#include <QString>

namespace platform {

// Why the client cannot show a window here, as one line for the terminal; empty when the X
// display it is to use answers. Asked before the toolkit starts, which would otherwise abort.
QString MissingDisplay();

} // namespace platform

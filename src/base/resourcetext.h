#pragma once

#include <QString>

namespace base {

// The UTF-8 text of a resource compiled into the client. Its absence is a broken build, so
// it ends the program.
QString ResourceText(const QString& path);

} // namespace base

#pragma once

#include <QString>

namespace platform {

// One argument of an Exec= line, quoted and escaped so that the launcher runs exactly
// this path whatever it contains (spaces, quotes, %, $, backslashes, newlines).
QString EscapeExecArgument(const QString& argument);

// The Exec= value that runs target with no arguments.
QString DesktopExecLine(const QString& target);

// A Desktop Entry string value with its reserved characters escaped.
QString EscapeEntryString(const QString& value);

// The text of an application entry that starts target.
QString DesktopEntryText(const QString& name, const QString& target, const QString& iconPath);

// Writes (or replaces) an executable launcher at linkPath; true when the file was written.
bool CreateDesktopShortcut(const QString& target, const QString& linkPath, const QString& name,
                           const QString& iconPath);

} // namespace platform

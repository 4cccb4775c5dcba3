#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A program and the arguments it is started with.
struct LaunchCommand {
    QString program;
    QStringList arguments;
};

// One argument of an Exec= line, quoted and escaped so that the launcher runs exactly
// this path whatever it contains (spaces, quotes, %, $, backslashes, newlines).
QString EscapeExecArgument(const QString& argument);

// The Exec= value that runs the command exactly.
QString DesktopExecLine(const LaunchCommand& command);

// A Desktop Entry string value with its reserved characters escaped.
QString EscapeEntryString(const QString& value);

// The text of an application entry that runs command.
QString DesktopEntryText(const QString& name, const LaunchCommand& command,
                         const QString& iconPath);

// Writes (or replaces) an executable launcher at linkPath; true when the file was written.
bool CreateDesktopShortcut(const LaunchCommand& command, const QString& linkPath,
                           const QString& name, const QString& iconPath);

} // namespace platform

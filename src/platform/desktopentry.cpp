#include "platform/desktopentry.h"

#include "platform/platformlog.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace platform {

QString EscapeEntryString(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString EscapeExecArgument(const QString& argument)
{
    // Inside double quotes only these four need a backslash; the result is then a string
    // value, whose own escaping doubles every backslash again.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    // A lone % would be read as a field code.
    quoted.replace(u'%', QLatin1String("%%"));
    return EscapeEntryString(quoted);
}

QString DesktopExecLine(const LaunchCommand& command)
{
    QStringList words;
    if (command.program.contains(u'%')) {
        // GLib's launchers look for the program before they undo %%, so they refuse a program
        // path with a % in it. Handing the path to the shell as an argument sidesteps that.
        words << QStringLiteral("/bin/sh") << QStringLiteral("-c")
              << QStringLiteral("exec \"$0\" \"$@\"");
    }
    words << command.program << command.arguments;
    for (QString& word : words)
        word = EscapeExecArgument(word);
    return words.join(u' ');
}

QString DesktopEntryText(const QString& name, const LaunchCommand& command,
                         const QString& iconPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Icon=%3\n"
                          "Terminal=false\n")
        .arg(EscapeEntryString(name), DesktopExecLine(command), EscapeEntryString(iconPath));
}

bool CreateDesktopShortcut(const LaunchCommand& command, const QString& linkPath,
                           const QString& name, const QString& iconPath)
{
    QSaveFile file(linkPath);
    file.open(QIODevice::WriteOnly);
    file.write(DesktopEntryText(name, command, iconPath).toUtf8());
    if (!file.commit()) {
        qCWarning(lcPlatform, "Desktop shortcut %s not written: %s", qPrintable(linkPath),
                  qPrintable(file.errorString()));
        return false;
    }
    // Desktops only launch entries on the desktop that are marked executable.
    const bool executable = QFile::setPermissions(
        linkPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther);
    if (!executable)
        qCWarning(lcPlatform, "Desktop shortcut %s not marked executable", qPrintable(linkPath));
    return executable;
}

} // namespace platform

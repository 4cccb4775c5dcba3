/*
 * Pure calculations on sizes and path strings.
 */
#include "mainwnd/startuprules.h"

namespace mainwnd {

QPoint LobbyWindowOrigin(const QSize& screen)
{
    // A 1920x1080 screen gives (448, 190), an 800x600 one (-112, -50).
    return {(screen.width() - kLobbyWidth) / 2, (screen.height() - kLobbyHeight) / 2};
}

bool ExecutableIsOnDesktop(const QString& executablePath, const QString& desktopFolder)
{
    const qsizetype separator = executablePath.lastIndexOf(u'/');
    // Exact text comparison: desktopFolder must come without a trailing slash.
    return separator >= 0 && executablePath.left(separator) == desktopFolder;
}

QString DesktopShortcutPath(const QString& desktopFolder, const QString& title)
{
    return desktopFolder + u'/' + title + QStringLiteral(".desktop");
}

} // namespace mainwnd

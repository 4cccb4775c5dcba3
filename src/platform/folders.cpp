/*
 * Builds the paths from Qt's standard locations, the home folder and the environment, without
 * creating a folder.
 */
#include "platform/folders.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString PicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString ClientDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString FlashDataFolder()
{
    return QDir::homePath() + QStringLiteral("/.macromedia/Flash_Player");
}

QString UserRuntimePath(const QString& name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // User 1000 asking for "x" with /run/user/1000 as runtime folder gets
    // /run/user/1000/vesk-1000-x; the id keeps users apart in a shared temporary folder.
    const QString folder = runtime.isEmpty() ? QDir::tempPath() : runtime;
    return QStringLiteral("%1/vesk-%2-%3").arg(folder).arg(getuid()).arg(name);
}

} // namespace platform

#include "platform/folders.h"

#include <QDir>
#include <QStandardPaths>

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

} // namespace platform

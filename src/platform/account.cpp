#include "platform/account.h"

#include "platform/folders.h"
#include "platform/playersettings.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

Account::Account(QString name) : m_name(std::move(name)) {}

QString Account::DataFolder() const
{
    return Below(ClientDataFolder());
}

QString Account::CacheFolder() const
{
    return Below(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString Account::SettingsFile() const
{
    const QFileInfo defaultFile(PlayerSettingsFile());
    return Below(defaultFile.path()) + u'/' + defaultFile.fileName();
}

QStringList Account::LaunchArguments() const
{
    if (IsDefault())
        return {};
    // One argument, so a name that starts with a dash is never read as an option.
    return {QStringLiteral("--%1=%2").arg(QLatin1String(kAccountOption), m_name)};
}

QString Account::Below(const QString& folder) const
{
    return IsDefault() ? folder : folder + QStringLiteral("/accounts/") + m_name;
}

} // namespace platform

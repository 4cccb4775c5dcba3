#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The option that starts a client of a named account.
inline constexpr char kAccountOption[] = "account";

// One player's account: a browser profile of its own (cookies, local storage and so the Flash
// saves, cache) and its own choices. The default account has no name and keeps the folders the
// client used before there were accounts, so nobody's login is lost by upgrading; a named one
// lives below them, in "accounts/<name>".
class Account {
public:
    // The default account.
    Account() = default;
    // A named account; the name must pass base::CheckAccountName.
    explicit Account(QString name);

    const QString& Name() const { return m_name; }
    bool IsDefault() const { return m_name.isEmpty(); }

    // Its browser profile's storage, its saves' backups and its lock: the folder that is
    // the account.
    QString DataFolder() const;
    QString CacheFolder() const;
    QString SettingsFile() const;
    // The arguments that start a client of this account.
    QStringList LaunchArguments() const;

private:
    QString Below(const QString& folder) const;

    QString m_name;
};

} // namespace platform

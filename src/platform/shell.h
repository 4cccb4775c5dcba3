#pragma once

#include "platform/account.h"

#include <QString>
#include <QStringList>

namespace platform {

// What the main window asks of the desktop shell; tests substitute a recording one.
class Shell {
public:
    virtual ~Shell() = default;
    // Starts a fresh, independent copy of the running executable on the same account, which
    // takes the profile over once this process has let go of it.
    virtual void StartNewInstance() = 0;
    // Starts a client of another account; one already running on it comes forward instead.
    virtual void StartAccount(const Account& account) = 0;
    // Hands a web address to the user's default browser; only http and https are opened.
    virtual void OpenUrl(const QString& address) = 0;
    // Shows a folder of the user's in the desktop's file manager.
    virtual void OpenFolder(const QString& path) = 0;
};

class SystemShell : public Shell {
public:
    // The shell of a client of account. Every client it starts is given startArguments as well
    // (the landing page the command line chose).
    SystemShell(Account account, QStringList startArguments);

    void StartNewInstance() override;
    void StartAccount(const Account& account) override;
    void OpenUrl(const QString& address) override;
    void OpenFolder(const QString& path) override;

private:
    Account m_account;
    QStringList m_startArguments;
};

} // namespace platform

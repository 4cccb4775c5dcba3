#include "platform/shell.h"

#include "platform/platformlog.h"
#include "platform/profileclaim.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {

void SystemShell::OpenUrl(const QString& address)
{
    const QUrl url(address);
    // A page-controlled address must never become a file or a program to run.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void SystemShell::OpenFolder(const QString& path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCWarning(lcPlatform) << "The desktop cannot show the folder" << path;
}

namespace {

bool StartClient(const QStringList& arguments)
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

} // namespace

SystemShell::SystemShell(Account account) : m_account(std::move(account)) {}

void SystemShell::StartNewInstance()
{
    // This process still holds the profile while it ends; the new one waits for it.
    if (!StartClient(QStringList{QString::fromLatin1(kWaitForProfileArgument)} +
                     m_account.LaunchArguments()))
        qCWarning(lcPlatform) << "Cannot start the client again";
}

void SystemShell::StartAccount(const Account& account)
{
    if (!StartClient(account.LaunchArguments()))
        qCWarning(lcPlatform) << "Cannot start a client of the account" << account.Name();
}

} // namespace platform

#include "platform/shell.h"

#include "platform/platformlog.h"
#include "platform/profileclaim.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

// Descriptors a program inherits stay open as long as it runs: a client started again would
// keep the browser engine's helpers of this one waiting on their sockets for its whole life.
void KeepDescriptorsFromNewPrograms()
{
    DIR* const descriptors = opendir("/proc/self/fd");
    if (!descriptors) {
        qCWarning(lcPlatform) << "Cannot list this process's descriptors";
        return;
    }
    const int listing = dirfd(descriptors);
    while (const dirent* entry = readdir(descriptors)) {
        bool isNumber = false;
        const int descriptor = QByteArray(entry->d_name).toInt(&isNumber);
        if (!isNumber || descriptor <= STDERR_FILENO || descriptor == listing)
            continue;
        const int flags = fcntl(descriptor, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
    }
    closedir(descriptors);
}

bool StartClient(const QStringList& arguments)
{
    KeepDescriptorsFromNewPrograms();
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

} // namespace

SystemShell::SystemShell(Account account, QStringList startArguments)
    : m_account(std::move(account)), m_startArguments(std::move(startArguments))
{
}

void SystemShell::StartNewInstance()
{
    // This process still holds the profile while it ends; the new one waits for it.
    if (!StartClient(QStringList{QString::fromLatin1(kWaitForProfileArgument)} +
                     m_account.LaunchArguments() + m_startArguments))
        qCWarning(lcPlatform) << "Cannot start the client again";
}

void SystemShell::StartAccount(const Account& account)
{
    if (!StartClient(account.LaunchArguments() + m_startArguments))
        qCWarning(lcPlatform) << "Cannot start a client of the account" << account.Name();
}

} // namespace platform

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

void SystemShell::StartNewInstance()
{
    // This process still holds the profile while it ends; the new one waits for it.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                 {QString::fromLatin1(kWaitForProfileArgument)}))
        qCWarning(lcPlatform) << "Cannot start the client again";
}

} // namespace platform

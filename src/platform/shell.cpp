#include "platform/shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QProcess>

namespace platform {

void SystemShell::OpenUrl(const QString& address)
{
    const QUrl url(address);
    // A page-controlled address must never become a file or a program to run.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void SystemShell::StartNewInstance()
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

} // namespace platform

#include "platform/shell.h"

#include <QCoreApplication>
#include <QProcess>

namespace platform {

void SystemShell::StartNewInstance()
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

} // namespace platform

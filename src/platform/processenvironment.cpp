#include "platform/processenvironment.h"

#include "platform/openfilelimit.h"

#include <QByteArray>
#include <QCoreApplication>

#include <unistd.h>

namespace platform {

void PrepareProcessEnvironment()
{
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (requested.isEmpty() || requested.startsWith("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The browser engine's sandbox stays on, except for root, where Chromium cannot start
    // with it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Before the browser engine starts, so that its processes have the same room.
    RaiseOpenFileLimit();
}

} // namespace platform

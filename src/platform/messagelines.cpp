#include "platform/messagelines.h"

#include <QLocalSocket>

namespace platform {

bool ReadMessageLines(QLocalSocket& socket, int maxLength,
                      const std::function<bool(const QByteArray&)>& handle)
{
    while (socket.canReadLine()) {
        const QByteArray line = socket.readLine(maxLength + 1);
        if (!line.endsWith('\n') || !handle(line))
            return false;
    }
    return socket.bytesAvailable() <= maxLength;
}

} // namespace platform

/*
 * Drains the complete lines already buffered, then measures the unfinished rest against the same
 * bound.
 */
#include "platform/messagelines.h"

#include <QIODevice>

namespace platform {

bool ReadMessageLines(QIODevice& peer, int maxLength,
                      const std::function<bool(const QByteArray&)>& handle)
{
    while (peer.canReadLine()) {
        // The extra byte leaves room for the line feed: with maxLength 4, "abcd\n" fits, while
        // "abcde\n" is cut to "abcde" and refused.
        const QByteArray line = peer.readLine(maxLength + 1);
        if (!line.endsWith('\n') || !handle(line))
            return false;
    }
    return peer.bytesAvailable() <= maxLength;
}

} // namespace platform

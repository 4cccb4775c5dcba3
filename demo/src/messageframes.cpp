#include "messageframes.h"

std::optional<QList<QByteArray>> MessageFrames::Take(const QByteArray& bytes)
{
    m_pending += bytes;
    QList<QByteArray> messages;
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf('\0'); end >= 0; end = m_pending.indexOf('\0', start)) {
        if (end - start > MaxMessage)
            return std::nullopt;
        messages.append(m_pending.mid(start, end - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
    if (m_pending.size() > MaxMessage)
        return std::nullopt;
    return messages;
}

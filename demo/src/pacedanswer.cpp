#include "pacedanswer.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>

namespace {

constexpr int kTickMs = 100;
constexpr qint64 kChunk = 64 * 1024;
// Enough queued to keep a fast reader busy without holding the whole answer.
constexpr qint64 kQueued = 256 * 1024;

QByteArray Head(const PacedAnswer& answer)
{
    QByteArray head = "HTTP/1.1 " + answer.status + "\r\nContent-Type: " + answer.contentType +
                      "\r\nConnection: close\r\n";
    if (answer.body.Length() >= 0)
        head += "Content-Length: " + QByteArray::number(answer.body.Length()) + "\r\n";
    return head + "\r\n";
}

// A reset, not a close: the peer sees its connection broken, not an answer that ended.
void Reset(QTcpSocket& socket)
{
    const linger immediately{1, 0};
    setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately,
               sizeof immediately);
    socket.abort();
}

class PacedWriter : public QObject {
public:
    PacedWriter(QTcpSocket& socket, const PacedAnswer& answer)
        : QObject(&socket), m_socket(socket), m_answer(answer)
    {
        m_socket.write(Head(answer));
        if (answer.bytesPerSecond > 0) {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this,
                    [this] { Write(std::max(1, m_answer.bytesPerSecond * kTickMs / 1000)); });
            timer->start(kTickMs);
        } else {
            connect(&m_socket, &QTcpSocket::bytesWritten, this, &PacedWriter::Fill);
            Fill();
        }
    }

private:
    void Fill()
    {
        while (!m_done && m_socket.bytesToWrite() < kQueued)
            Write(kChunk);
    }

    void Write(qint64 size)
    {
        if (m_done)
            return;
        qint64 end = m_offset + size;
        if (m_answer.body.Length() >= 0)
            end = std::min(end, m_answer.body.Length());
        if (m_answer.resetAt >= 0)
            end = std::min(end, m_answer.resetAt);
        m_socket.write(m_answer.body.Bytes(m_offset, end - m_offset));
        m_offset = end;
        if (m_offset == m_answer.resetAt) {
            m_done = true;
            // What was written reaches the peer before the reset breaks the connection.
            m_socket.flush();
            QTimer::singleShot(kTickMs, &m_socket, [socket = &m_socket] { Reset(*socket); });
        } else if (m_offset == m_answer.body.Length()) {
            m_done = true;
            m_socket.disconnectFromHost();
        }
    }

    QTcpSocket& m_socket;
    const PacedAnswer m_answer;
    qint64 m_offset = 0;
    bool m_done = false;
};

} // namespace

qint64 PaddedBody::Length() const
{
    return fillerLength < 0 ? -1 : prefix.size() + fillerLength + suffix.size();
}

QByteArray PaddedBody::Bytes(qint64 offset, qint64 size) const
{
    QByteArray bytes;
    if (offset < prefix.size())
        bytes += prefix.mid(offset, size);
    const qint64 fillerEnd = fillerLength < 0 ? offset + size : prefix.size() + fillerLength;
    const qint64 fillerFrom = std::max(offset, qint64(prefix.size()));
    const qint64 fillerTo = std::min(offset + size, fillerEnd);
    if (fillerTo > fillerFrom)
        bytes += QByteArray(fillerTo - fillerFrom, filler);
    const qint64 suffixFrom = std::max(offset, fillerEnd);
    if (offset + size > suffixFrom)
        bytes += suffix.mid(suffixFrom - fillerEnd, offset + size - suffixFrom);
    return bytes;
}

void SendPaced(QTcpSocket& socket, const PacedAnswer& answer)
{
    new PacedWriter(socket, answer);
}

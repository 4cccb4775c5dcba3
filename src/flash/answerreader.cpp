#include "flash/answerreader.h"

#include "flash/routerequest.h"

#include <QNetworkReply>

namespace {

constexpr int kPaceWindowMs = 10000;
// 1.6 KiB a second: slower than any line a game of this kind was ever played on.
constexpr qint64 kMinBytesPerWindow = 16 * 1024;
// What the reply's transfer may read ahead of this reader: a busy client would otherwise find
// a second copy of a large body waiting in the reply.
constexpr qint64 kReadAhead = 1024 * 1024;

} // namespace

AnswerReader::AnswerReader(QNetworkReply& reply, std::shared_ptr<flash::ShareHold> hold)
    : QObject(&reply), m_reply(reply), m_hold(std::move(hold))
{
    reply.setReadBufferSize(kReadAhead);
    m_window.setInterval(kPaceWindowMs);
    connect(&m_window, &QTimer::timeout, this, &AnswerReader::CheckPace);
    connect(&reply, &QNetworkReply::metaDataChanged, this, &AnswerReader::Reserve);
    connect(&reply, &QNetworkReply::readyRead, this, &AnswerReader::Read);
    connect(&reply, &QNetworkReply::finished, &m_window, &QTimer::stop);
}

QByteArray AnswerReader::TakeBody()
{
    Read();
    return std::exchange(m_body, {});
}

// A body of a known length is read into one block: growing it would hold it twice for a moment.
void AnswerReader::Reserve()
{
    const qint64 length = m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (length > flash::kMaxResponseBody)
        Fail(QStringLiteral("an answer over %1 bytes").arg(flash::kMaxResponseBody));
    else if (length > m_body.capacity() && Hold(length))
        m_body.reserve(length);
}

// Counts size bytes against the frame's share; fails the transfer when the share is spent.
bool AnswerReader::Hold(qint64 size)
{
    if (size <= m_hold->Held() || m_hold->Grow(size - m_hold->Held()))
        return true;
    Fail(QStringLiteral("the page holds too much memory in answers not yet read"));
    return false;
}

void AnswerReader::Read()
{
    if (!m_failure.isEmpty())
        return;
    const QByteArray chunk = m_reply.readAll();
    if (chunk.isEmpty())
        return;
    if (m_body.size() + chunk.size() > flash::kMaxResponseBody) {
        Fail(QStringLiteral("an answer over %1 bytes").arg(flash::kMaxResponseBody));
        return;
    }
    if (!Hold(m_body.size() + chunk.size()))
        return;
    m_body += chunk;
    m_bytesInWindow += chunk.size();
    if (!m_window.isActive() && m_reply.isRunning())
        m_window.start();
}

void AnswerReader::CheckPace()
{
    if (m_bytesInWindow < kMinBytesPerWindow)
        Fail(QStringLiteral("slower than %1 bytes in %2 s")
                 .arg(kMinBytesPerWindow)
                 .arg(kPaceWindowMs / 1000));
    m_bytesInWindow = 0;
}

void AnswerReader::Fail(const QString& why)
{
    m_failure = why;
    m_window.stop();
    m_body = {};
    m_reply.abort();
}

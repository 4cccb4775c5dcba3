#pragma once

#include "flash/fairshares.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QNetworkReply;

// Reads the body of a movie's answer as it arrives, so that the reply keeps no copy of its own,
// and holds the transfer to the route's bounds: at most kMaxResponseBody bytes, and, once the
// body has begun, at least kMinBytesPerWindow in each window until it ends: a server that
// trickles would otherwise keep the movie waiting for hours, as the 60 s without data never
// come. What it holds counts against the asking frame's share of memory (hold); past that too
// the transfer is aborted. A transfer past a bound is aborted, and Failure() says which bound.
// Lives as long as its reply.
class AnswerReader : public QObject {
    Q_OBJECT

public:
    AnswerReader(QNetworkReply& reply, std::shared_ptr<flash::ShareHold> hold);

    // Empty while the transfer holds to the bounds.
    QString Failure() const { return m_failure; }
    // The whole body, once the reply has finished.
    QByteArray TakeBody();

private:
    void Reserve();
    bool Hold(qint64 size);
    void Read();
    void CheckPace();
    void Fail(const QString& why);

    QNetworkReply& m_reply;
    std::shared_ptr<flash::ShareHold> m_hold;
    QByteArray m_body;
    QTimer m_window;
    qint64 m_bytesInWindow = 0;
    QString m_failure;
};

#include "flash/socketrelay.h"

#include "flash/flashlog.h"

#include <QTcpSocket>
#include <QWebSocket>

#include <algorithm>

namespace {

constexpr qint64 kUnsentLimit = 4 * 1024 * 1024;
// Far beyond what a game of this kind sends; a movie that reads nothing holds what it is
// sent, so the rate bounds what a flood costs the page until it is closed.
constexpr qint64 kBytesPerSecond = 1024 * 1024;
constexpr int kTickMs = 100;
constexpr qint64 kBudgetPerTick = kBytesPerSecond * kTickMs / 1000;
// What the client reads ahead of the page from the server, at most.
constexpr qint64 kReadAhead = 256 * 1024;
constexpr int kFloodMs = 10000;

} // namespace

SocketRelay::SocketRelay(QWebSocket& client, const QString& host, const QHostAddress& address,
                         quint16 port, const QByteArray& early)
    : QObject(&client), m_client(client), m_server(new QTcpSocket(this)),
      m_target(host + u':' + QString::number(port)), m_budget(kReadAhead)
{
    m_server->setReadBufferSize(kReadAhead);
    connect(m_server, &QTcpSocket::connected, this, [this, early] {
        m_server->write(early);
        m_ticks.start(kTickMs);
    });
    connect(&m_client, &QWebSocket::binaryMessageReceived, this, &SocketRelay::SendToServer);
    connect(m_server, &QTcpSocket::readyRead, this, &SocketRelay::Forward);
    connect(&m_client, &QWebSocket::bytesWritten, this, &SocketRelay::Forward);
    connect(&m_ticks, &QTimer::timeout, this, &SocketRelay::Tick);
    connect(m_server, &QTcpSocket::disconnected, this, &SocketRelay::ServerGone);
    connect(m_server, &QTcpSocket::errorOccurred, this, [this] {
        if (m_server->error() != QAbstractSocket::RemoteHostClosedError)
            Close(QWebSocketProtocol::CloseCodeAbnormalDisconnection, m_server->errorString());
    });
    connect(&m_client, &QWebSocket::disconnected, this, [this] {
        m_closed = true;
        m_ticks.stop();
        m_server->disconnectFromHost();
    });
    m_server->connectToHost(address, port);
}

void SocketRelay::SendToServer(const QByteArray& message)
{
    m_server->write(message);
    if (m_server->bytesToWrite() > kUnsentLimit)
        Close(QWebSocketProtocol::CloseCodeTooMuchData,
              QStringLiteral("its server took nothing of %1 bytes").arg(kUnsentLimit));
}

// From the server to the page, within the budget and while the page takes what it is sent.
void SocketRelay::Forward()
{
    if (m_closed)
        return;
    const qint64 size = std::min(m_budget, m_server->bytesAvailable());
    if (size > 0 && m_client.bytesToWrite() < kUnsentLimit) {
        m_client.sendBinaryMessage(m_server->read(size));
        m_budget -= size;
    }
    if (m_serverGone && m_server->bytesAvailable() == 0)
        m_client.close();
}

void SocketRelay::Tick()
{
    // The server had more than the page was given in the last tick.
    const bool heldBack = (m_budget == 0 || m_client.bytesToWrite() >= kUnsentLimit) &&
                          m_server->bytesAvailable() > 0;
    m_floodingMs = heldBack ? m_floodingMs + kTickMs : 0;
    if (m_floodingMs >= kFloodMs) {
        Close(QWebSocketProtocol::CloseCodeTooMuchData,
              QStringLiteral("its server sent over %1 bytes a second for %2 s")
                  .arg(kBytesPerSecond)
                  .arg(kFloodMs / 1000));
        return;
    }
    m_budget = std::min(m_budget + kBudgetPerTick, kReadAhead);
    Forward();
}

// What the server sent before it closed still reaches the page, then the page's side closes.
void SocketRelay::ServerGone()
{
    m_serverGone = true;
    Forward();
}

void SocketRelay::Close(QWebSocketProtocol::CloseCode code, const QString& why)
{
    if (m_closed)
        return;
    m_closed = true;
    m_ticks.stop();
    qCWarning(lcFlash, "Closed a Flash socket to %s: %s", qPrintable(m_target), qPrintable(why));
    m_server->abort();
    m_client.close(code);
}

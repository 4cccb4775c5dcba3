#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QWebSocketProtocol>

class QHostAddress;
class QTcpSocket;
class QWebSocket;

// Carries a movie's socket, once granted, between its WebSocket from the engine and its TCP
// server: bytes both ways in order, a close on either side closing the other. What waits on
// either side stays bounded. The server is read only as fast as the page takes it, at most
// kBytesPerSecond, so a server that sends faster waits in TCP's own flow control; one that
// keeps that up for kFloodMs is flooding a movie that cannot take it, and its socket is
// closed. The movie's side is closed when more than kUnsentLimit waits for the server. Each
// failure is logged once, when the socket closes for it. Lives as long as the WebSocket.
class SocketRelay : public QObject {
    Q_OBJECT

public:
    // Connects to exactly address, the one host was checked at.
    SocketRelay(QWebSocket& client, const QString& host, const QHostAddress& address,
                quint16 port, const QByteArray& early);

private:
    void SendToServer(const QByteArray& message);
    void Forward();
    void Tick();
    void ServerGone();
    void Close(QWebSocketProtocol::CloseCode code, const QString& why);

    QWebSocket& m_client;
    QTcpSocket* m_server;
    const QString m_target;
    QTimer m_ticks;
    qint64 m_budget;
    int m_floodingMs = 0;
    bool m_serverGone = false;
    bool m_closed = false;
};

#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>

// Stands in for the network beyond this machine. The client's engine is told to send every
// request that does not go to loopback through this proxy (the engine always goes straight
// to loopback); the proxy writes down each request line and answers 502, so nothing leaves
// the machine and every attempt is on record.
class OutboundRecorder : public QObject {
    Q_OBJECT

public:
    OutboundRecorder();

    bool IsListening() const { return m_server.isListening(); }
    // The environment assignment that routes the client's engine through this proxy.
    QString ClientEnvironment() const;
    // "METHOD target HTTP/1.1" of each request so far.
    QStringList Requests() const { return m_requests; }

private:
    void Answer(QTcpSocket* socket);

    QTcpServer m_server;
    QStringList m_requests;
};

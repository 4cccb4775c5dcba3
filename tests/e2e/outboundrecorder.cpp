#include "outboundrecorder.h"

#include <QTcpSocket>

OutboundRecorder::OutboundRecorder()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString OutboundRecorder::ClientEnvironment() const
{
    return QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--proxy-server=http://127.0.0.1:%1")
        .arg(m_server.serverPort());
}

void OutboundRecorder::Answer(QTcpSocket* socket)
{
    if (!socket->canReadLine() || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    m_requests << QString::fromLatin1(socket->readLine()).trimmed();
    socket->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

#include "webhost/flashendpoint.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace {

using Status = QHttpServerResponder::StatusCode;

void Send(QHttpServerResponder&& responder, Status status, const QByteArray& mimeType,
          const QByteArray& body)
{
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", mimeType);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // Pages of every origin load these files; the port changes at every start, so a cached
    // copy would never be used again.
    responder.writeHeader("Access-Control-Allow-Origin", "*");
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeBody(body);
}

} // namespace

FlashEndpoint::FlashEndpoint(ServedFiles files, QObject* parent)
    : QAbstractHttpServer(parent), m_files(std::move(files))
{
}

bool FlashEndpoint::Listen()
{
    const quint16 port = listen(QHostAddress::LocalHost, 0);
    if (port == 0)
        return false;
    m_baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    return true;
}

bool FlashEndpoint::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (request.method() != QHttpServerRequest::Method::Get) {
        Send(makeResponder(request, socket), Status::MethodNotAllowed, "text/plain", {});
        return true;
    }
    const auto served = m_files.constFind(request.url().path());
    if (served == m_files.constEnd())
        return false;
    QFile file(served->path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Send(makeResponder(request, socket), Status::Ok, served->mimeType, file.readAll());
    return true;
}

void FlashEndpoint::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Send(makeResponder(request, socket), Status::NotFound, "text/plain", {});
}

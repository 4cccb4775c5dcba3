#include "platformserver.h"

#include "requestlog.h"
#include "response.h"
#include "routes.h"
#include "sitepages.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QTcpServer>

namespace {

QString MethodName(QHttpServerRequest::Method method)
{
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return QString::fromLatin1(key ? key : "Unknown").toUpper();
}

// The request target as the client sent it: path and query, still percent-encoded.
QString Target(const QUrl& url)
{
    return QString::fromUtf8(
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment));
}

void Send(QHttpServerResponder&& responder, const Response& response)
{
    responder.writeStatusLine(response.status);
    responder.writeHeader("Content-Type", response.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    for (const auto& [name, value] : response.extraHeaders)
        responder.writeHeader(name, value);
    responder.writeBody(response.body);
}

} // namespace

PlatformServer::PlatformServer(RequestLog& log) : m_log(log) {}

quint16 PlatformServer::ListenOnLoopback(quint16 port)
{
    const quint16 bound = listen(QHostAddress::LocalHost, port);
    if (bound == 0)
        return 0;
    auto* ipv6 = new QTcpServer(this);
    if (ipv6->listen(QHostAddress::LocalHostIPv6, bound)) {
        bind(ipv6);
        return bound;
    }
    return ipv6->serverError() == QAbstractSocket::AddressInUseError ? 0 : bound;
}

bool PlatformServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    m_log.Write(MethodName(request.method()) + ' ' + Target(request.url()));
    const std::optional<Response> response = Route(request);
    if (!response)
        return false;
    Send(makeResponder(request, socket), *response);
    return true;
}

void PlatformServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const Response response = HtmlResponse(NotFoundPage(request.url().path()),
                                           QHttpServerResponder::StatusCode::NotFound);
    Send(makeResponder(request, socket), response);
}

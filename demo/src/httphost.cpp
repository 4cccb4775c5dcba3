#include "httphost.h"

#include "requestlog.h"
#include "sitepages.h"

#include <QHttpServerRequest>
#include <QMetaEnum>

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

HttpHost::HttpHost(RequestLog& log, const QString& logLabel, RouteTable routes, Listeners listeners,
                   SocketRouteTable takenRoutes)
    : m_log(log), m_logLabel(logLabel), m_routes(std::move(routes)),
      m_takenRoutes(std::move(takenRoutes))
{
    for (std::unique_ptr<QTcpServer>& listener : listeners)
        bind(listener.release());
}

bool HttpHost::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString label = m_logLabel.isEmpty() ? QString() : m_logLabel + ' ';
    m_log.Write(MethodName(request.method()) + ' ' + label + Target(request.url()));
    const auto taken = m_takenRoutes.constFind(request.url().path());
    if (taken != m_takenRoutes.constEnd()) {
        (*taken)(*socket);
        return true;
    }
    const auto handler = m_routes.constFind(request.url().path());
    if (handler == m_routes.constEnd())
        return false;
    Send(makeResponder(request, socket), (*handler)(request));
    return true;
}

void HttpHost::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const Response response = HtmlResponse(NotFoundPage(request.url().path()),
                                           QHttpServerResponder::StatusCode::NotFound);
    Send(makeResponder(request, socket), response);
}

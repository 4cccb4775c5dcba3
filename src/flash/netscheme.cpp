#include "flash/netscheme.h"

#include "flash/networkroute.h"
#include "flash/socketbridge.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>

NetSchemeHandler::NetSchemeHandler(NetworkRoute& route, SocketBridge& sockets, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_route(route), m_sockets(sockets)
{
}

void NetSchemeHandler::OfferSockets(QWebEngineUrlRequestJob* job)
{
    const QUrl movie(
        QUrlQuery(job->requestUrl()).queryItemValue(QStringLiteral("movie"), QUrl::FullyDecoded));
    m_sockets.Offer(job->initiator(), movie,
                    [job = QPointer<QWebEngineUrlRequestJob>(job)](const QJsonArray& endpoints) {
                        if (!job)
                            return;
                        auto* body = new QBuffer(job);
                        body->setData(QJsonDocument(endpoints).toJson(QJsonDocument::Compact));
                        job->reply("application/json", body);
                    });
}

void NetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() == "GET" && job->requestUrl().path() == QLatin1String("/sockets")) {
        OfferSockets(job);
        return;
    }
    const flash::RouteParse parsed = flash::ParseRouteRequest(job->requestUrl());
    if (job->requestMethod() != "GET" || !parsed.request) {
        const QString page = flash::OriginKey(job->initiator());
        m_route.Log().Warn(page, QStringLiteral("Refused a malformed Flash request of %1: %2")
                                     .arg(page, parsed.error));
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The job goes away when the page cancels the request or leaves.
    m_route.Handle(
        job->initiator(), *parsed.request,
        [job = QPointer<QWebEngineUrlRequestJob>(job)](const flash::RouteResult& result) {
            if (!job)
                return;
            if (!result.answer) {
                job->fail(QWebEngineUrlRequestJob::RequestDenied);
                return;
            }
            job->reply("application/octet-stream",
                       flash::OpenRouteAnswer(*result.answer, result.holds, job));
        });
}

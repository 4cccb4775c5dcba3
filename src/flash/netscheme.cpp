#include "flash/netscheme.h"

#include "flash/networkroute.h"
#include "flash/socketbridge.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>
#include <QtConcurrent/QtConcurrentRun>

NetSchemeHandler::NetSchemeHandler(NetworkRoute& route, SocketBridge& sockets, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_route(route), m_sockets(sockets)
{
}

void NetSchemeHandler::OfferSockets(QWebEngineUrlRequestJob* job)
{
    if (job->requestUrl().toEncoded().size() > flash::kMaxTargetChars) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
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
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The address may be megabytes long: it is read on a worker, and the job may be gone by
    // the time it has been.
    const QUrl initiator = job->initiator();
    QtConcurrent::run([address = job->requestUrl()] { return flash::ParseRouteRequest(address); })
        .then(this, [this, initiator, job = QPointer<QWebEngineUrlRequestJob>(job)](
                        const flash::RouteParse& parsed) {
            if (job)
                Route(job, initiator, parsed);
        });
}

void NetSchemeHandler::Route(QWebEngineUrlRequestJob* job, const QUrl& initiator,
                             const flash::RouteParse& parsed)
{
    if (!parsed.request) {
        const QString page = flash::OriginKey(initiator);
        m_route.Log().Warn(page, QStringLiteral("Refused a malformed Flash request of %1: %2")
                                     .arg(page, parsed.error));
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The job goes away when the page cancels the request or leaves.
    m_route.Handle(
        initiator, *parsed.request,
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

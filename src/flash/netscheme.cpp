#include "flash/netscheme.h"

#include "flash/flashlog.h"
#include "flash/networkroute.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>

NetSchemeHandler::NetSchemeHandler(NetworkRoute& route, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_route(route)
{
}

void NetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const flash::RouteParse parsed = flash::ParseRouteRequest(job->requestUrl());
    if (job->requestMethod() != "GET" || !parsed.request) {
        qCWarning(lcFlash, "Refused a malformed Flash request of %s: %s",
                  qPrintable(job->initiator().toString()), qPrintable(parsed.error));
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
            auto* body = new QBuffer(job);
            body->setData(flash::EncodeRouteAnswer(*result.answer));
            job->reply("application/octet-stream", body);
        });
}

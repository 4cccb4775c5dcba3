#include "flash/flashscheme.h"

#include "flash/flashlog.h"
#include "flash/routerequest.h"

#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void flash::RegisterFlashScheme()
{
    // Secure, so that https pages may load them; CORS-enabled, so that pages of every origin
    // may read them; outside the page's policy, as the plug-in was.
    for (const char* name : {kFlashScheme, kNetScheme}) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme |
                        QWebEngineUrlScheme::ContentSecurityPolicyIgnored |
                        QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

QUrl flash::FlashSchemeBase()
{
    return QUrl(QStringLiteral("%1:/").arg(QLatin1String(kFlashScheme)));
}

const flash::ServedFile* flash::FindServedFile(const flash::ServedFiles& files, const QUrl& url)
{
    if (url.scheme() != QLatin1String(kFlashScheme) || url.hasQuery() || url.hasFragment())
        return nullptr;
    const auto found = files.constFind(url.path(QUrl::FullyDecoded));
    return found == files.constEnd() ? nullptr : &*found;
}

FlashSchemeHandler::FlashSchemeHandler(flash::ServedFiles files, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_files(std::move(files))
{
}

void FlashSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const flash::ServedFile* served = FindServedFile(m_files, job->requestUrl());
    if (!served) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(served->path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcFlash, "Cannot read the Flash emulator's file %s: %s", qPrintable(served->path),
                  qPrintable(file->errorString()));
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    job->reply(served->mimeType, file);
}

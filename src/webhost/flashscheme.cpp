#include "webhost/flashscheme.h"

#include "webhost/webhostlog.h"

#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void webhost::RegisterFlashScheme()
{
    QWebEngineUrlScheme scheme(kFlashScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Secure, so that https pages may load it; CORS-enabled, so that pages of every origin
    // may read its files.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl webhost::FlashSchemeBase()
{
    return QUrl(QStringLiteral("%1:/").arg(QLatin1String(kFlashScheme)));
}

const webhost::ServedFile* webhost::FindServedFile(const webhost::ServedFiles& files,
                                                   const QUrl& url)
{
    if (url.scheme() != QLatin1String(kFlashScheme) || url.hasQuery() || url.hasFragment())
        return nullptr;
    const auto found = files.constFind(url.path(QUrl::FullyDecoded));
    return found == files.constEnd() ? nullptr : &*found;
}

FlashSchemeHandler::FlashSchemeHandler(webhost::ServedFiles files, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_files(std::move(files))
{
}

void FlashSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const webhost::ServedFile* served = FindServedFile(m_files, job->requestUrl());
    if (!served) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(served->path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcWebHost, "Cannot read the Flash emulator's file %s: %s",
                  qPrintable(served->path), qPrintable(file->errorString()));
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    job->reply(served->mimeType, file);
}

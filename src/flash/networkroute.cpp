#include "flash/networkroute.h"

#include "flash/addressreach.h"
#include "flash/answerreader.h"
#include "flash/displaycontent.h"
#include "flash/flashlog.h"
#include "flash/profilecookiejar.h"

#include <QDir>
#include <QNetworkReply>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <algorithm>

using namespace flash;

namespace {

constexpr int kOpenPerPage = 32;
constexpr int kOpenInAll = 128;
constexpr int kTransferTimeoutMs = 60000;
constexpr qsizetype kMoviesPerPage = 64;
constexpr qsizetype kLoggedLines = 1024;

bool IsWebOrigin(const QUrl& origin)
{
    return (origin.scheme() == QLatin1String("http") ||
            origin.scheme() == QLatin1String("https")) &&
           !origin.host().isEmpty();
}

QStringList NamesOf(const HeaderList& headers)
{
    QStringList names;
    for (const auto& header : headers) {
        if (header.first.compare("content-type", Qt::CaseInsensitive) != 0)
            names.append(QString::fromLatin1(header.first));
    }
    return names;
}

// What the page may see of an answer: a browser never shows a page the cookies it sets.
HeaderList VisibleHeaders(const QNetworkReply& reply)
{
    HeaderList headers;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        if (name.compare("set-cookie", Qt::CaseInsensitive) != 0)
            headers.append({name, value});
    }
    return headers;
}

} // namespace

QString flash::OriginKey(const QUrl& url)
{
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

NetworkRoute::NetworkRoute(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), m_userAgent(profile->httpUserAgent().toUtf8())
{
    const QString cookies =
        QDir(profile->persistentStoragePath()).filePath(QStringLiteral("vesk-movie-cookies"));
    m_network.setCookieJar(new ProfileCookieJar(profile->cookieStore(), cookies, &m_network));
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void NetworkRoute::Handle(const QUrl& pageOrigin, const RouteRequest& request, Done done)
{
    auto pending = std::make_shared<Pending>(Pending{pageOrigin, request, std::move(done)});
    if (!IsWebOrigin(pageOrigin)) {
        Refuse(pending, QStringLiteral("the asking page has no web origin"));
        return;
    }
    const QString key = OriginKey(pageOrigin);
    if (m_open.value(key) >= kOpenPerPage || m_openTotal >= kOpenInAll) {
        Refuse(pending, QStringLiteral("too many open requests"));
        return;
    }
    ++m_open[key];
    ++m_openTotal;
    pending->counted = true;
    CheckReach(pageOrigin, request.target, this, [this, pending](const QString& refusal) {
        if (!refusal.isEmpty()) {
            Refuse(pending, refusal);
            return;
        }
        // A GET may be a movie or a picture to show, which needs no policy: the answer's own
        // bytes tell. Anything that sends data needs the host's consent first.
        if (pending->request.method == "GET") {
            Send(pending);
            return;
        }
        Decide(pending->pageOrigin, pending->request.target, NamesOf(pending->request.headers),
               [this, pending](const AccessDecision& decision) {
                   if (decision.allowed)
                       Send(pending);
                   else
                       Refuse(pending, decision.rule);
               });
    });
}

void NetworkRoute::Decide(const QUrl& pageOrigin, const QUrl& target, const QStringList& headers,
                          Decided decided)
{
    const QList<QUrl> files = PolicyFilesFor(target);
    const FetchedPolicy none{files.value(0), {}, std::nullopt};
    // A movie's own host needs no policy file, so none is read for it.
    const AccessDecision own = DecideDataAccess(MoviesOf(pageOrigin), target, none, {}, headers);
    if (own.allowed) {
        decided(own);
        return;
    }
    m_policies.Read(files.value(0),
                    [this, pageOrigin, target, headers, decided](const FetchedPolicy& master) {
                        DecideWithOthers(pageOrigin, target, headers, master, decided);
                    });
}

void NetworkRoute::DecideWithOthers(const QUrl& pageOrigin, const QUrl& target,
                                    const QStringList& headers, const FetchedPolicy& master,
                                    Decided decided)
{
    const MetaPolicy meta = master.policy ? master.policy->metaPolicy : MetaPolicy::Unspecified;
    QList<QUrl> others = PolicyFilesFor(target).mid(1);
    if (meta != MetaPolicy::All && meta != MetaPolicy::ByContentType)
        others.clear();
    if (others.isEmpty()) {
        decided(DecideDataAccess(MoviesOf(pageOrigin), target, master, {}, headers));
        return;
    }
    auto read = std::make_shared<QList<FetchedPolicy>>();
    const qsizetype wanted = others.size();
    for (const QUrl& url : others) {
        m_policies.Read(url, [=, this](const FetchedPolicy& policy) {
            read->append(policy);
            if (read->size() == wanted)
                decided(DecideDataAccess(MoviesOf(pageOrigin), target, master, *read, headers));
        });
    }
}

void NetworkRoute::Send(const std::shared_ptr<Pending>& pending)
{
    const RouteRequest& request = pending->request;
    QNetworkRequest outgoing(request.target);
    outgoing.setTransferTimeout(kTransferTimeoutMs);
    outgoing.setRawHeader("User-Agent", m_userAgent);
    for (const auto& [name, value] : request.headers)
        outgoing.setRawHeader(name, value);
    if (request.method == "POST" && !outgoing.hasRawHeader("Content-Type"))
        outgoing.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    // A body is never sent on to another address than the one the movie was granted.
    if (request.method != "GET")
        outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply =
        request.method == "GET" ? m_network.get(outgoing) : m_network.post(outgoing, request.body);
    auto* reader = new AnswerReader(*reply);
    connect(reply, &QNetworkReply::redirected, reply, [this, pending, reply](const QUrl& next) {
        if (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https")) {
            reply->abort();
            return;
        }
        CheckReach(pending->pageOrigin, next, this,
                   [reply = QPointer<QNetworkReply>(reply)](const QString& refusal) {
                       if (!reply)
                           return;
                       if (refusal.isEmpty())
                           emit reply->redirectAllowed();
                       else
                           reply->abort();
                   });
    });
    connect(reply, &QNetworkReply::finished, this, [this, pending, reply, reader] {
        reply->deleteLater();
        Answer(pending, *reply, *reader);
    });
}

void NetworkRoute::Answer(const std::shared_ptr<Pending>& pending, QNetworkReply& reply,
                          AnswerReader& reader)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below the content errors are the transfer's own (refused, cut off, timed out,
    // past a bound): whatever arrived is not the answer, and the movie gets none, not a part.
    // An HTTP error status is one.
    const bool transferFailed = reply.error() != QNetworkReply::NoError &&
                                reply.error() < QNetworkReply::ContentAccessDenied;
    if (!status.isValid() || transferFailed) {
        Fail(pending, reader.Failure().isEmpty() ? reply.errorString() : reader.Failure());
        return;
    }
    RouteAnswer answer{status.toInt(),
                       reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                       reply.url(), VisibleHeaders(reply), reader.TakeBody()};
    if (reply.error() != QNetworkReply::NoError)
        Log(pending, QStringLiteral("A Flash request of %1 to %2 was answered %3"),
            QStringLiteral("%1 %2").arg(answer.status).arg(QString::fromLatin1(answer.statusText)));
    if (pending->request.method == "GET" && IsDisplayContent(answer.body)) {
        if (IsMovie(answer.body))
            RememberMovie(pending->pageOrigin, answer.url);
        Finish(pending, {answer, {}});
        return;
    }
    if (pending->request.method != "GET") {
        Finish(pending, {answer, {}});
        return;
    }
    Decide(pending->pageOrigin, answer.url, NamesOf(pending->request.headers),
           [this, pending, answer](const AccessDecision& decision) {
               if (decision.allowed)
                   Finish(pending, {answer, {}});
               else
                   Refuse(pending, decision.rule);
           });
}

void NetworkRoute::Refuse(const std::shared_ptr<Pending>& pending, const QString& rule)
{
    Log(pending, QStringLiteral("Refused a Flash request of %1 to %2: %3"), rule);
    Finish(pending, {std::nullopt, rule});
}

void NetworkRoute::Fail(const std::shared_ptr<Pending>& pending, const QString& why)
{
    Log(pending, QStringLiteral("A Flash request of %1 to %2 failed: %3"), why);
    Finish(pending, {std::nullopt, why});
}

// Once for each page, target and reason: a game asks again and again.
void NetworkRoute::Log(const std::shared_ptr<Pending>& pending, const QString& format,
                       const QString& reason)
{
    const QString page = OriginKey(pending->pageOrigin);
    const QString target = pending->request.target.toString(QUrl::RemoveQuery);
    if (m_logged.size() >= kLoggedLines)
        m_logged.clear();
    const QString said = format.arg(page, target, reason);
    if (!m_logged.contains(said)) {
        m_logged.insert(said);
        qCWarning(lcFlash, "%s", qPrintable(said));
    }
}

void NetworkRoute::Finish(const std::shared_ptr<Pending>& pending, const RouteResult& result)
{
    if (pending->counted) {
        const QString key = OriginKey(pending->pageOrigin);
        if (--m_open[key] <= 0)
            m_open.remove(key);
        --m_openTotal;
    }
    pending->done(result);
}

QList<QUrl> NetworkRoute::MoviesOf(const QUrl& pageOrigin) const
{
    // The page's own origin counts as a movie's: a page may show a movie of its own.
    return QList<QUrl>{pageOrigin} + m_movies.value(OriginKey(pageOrigin));
}

void NetworkRoute::RememberMovie(const QUrl& pageOrigin, const QUrl& movie)
{
    QList<QUrl>& movies = m_movies[OriginKey(pageOrigin)];
    if (movies.contains(movie))
        return;
    if (movies.size() >= kMoviesPerPage)
        movies.removeFirst();
    movies.append(movie);
}

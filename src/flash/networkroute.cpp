#include "flash/networkroute.h"

#include "flash/addressreach.h"
#include "flash/answerreader.h"
#include "flash/displaycontent.h"
#include "flash/pinnedrequest.h"
#include "flash/profilecookiejar.h"
#include "flash/sites.h"

#include <QDir>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QWebEngineProfile>

using namespace flash;

namespace {

constexpr int kTransferTimeoutMs = 60000;
constexpr qsizetype kMoviesPerFrame = 64;
constexpr int kMaxRedirects = 10;
// Open requests: a frame's origin, and all together.
constexpr ShareLimits kSlotLimits{32, 128};
// Bytes held for pages (answers arriving and answers not yet read): an answer may reach
// kMaxResponseBody, a frame's origin holds at most this much, all frames together twice and a
// half that.
constexpr ShareLimits kByteLimits{160 * 1024 * 1024, 384 * 1024 * 1024};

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

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The engine's rule for a request from another site: only secure cookies marked SameSite=None
// go (unmarked ones count as Lax), and only those an answer may set.
bool GoesCrossSite(const QNetworkCookie& cookie)
{
    return cookie.sameSitePolicy() == QNetworkCookie::SameSite::None && cookie.isSecure();
}

} // namespace

struct NetworkRoute::Pending {
    QUrl frameOrigin;
    RouteRequest request;
    Done done;
    QUrl target; // where this hop goes
    int hops = 0;
    QHostAddress address;
    // Whether the frame has the rights to read the target: else only something to show may
    // come back, fetched without the player's cookies.
    bool credentialed = false;
    std::shared_ptr<ShareHold> slot;
    std::shared_ptr<ShareHold> bytes;
};

QString flash::OriginKey(const QUrl& url)
{
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

NetworkRoute::NetworkRoute(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent),
      m_cookies(new ProfileCookieJar(
          profile->cookieStore(),
          QDir(profile->persistentStoragePath()).filePath(QStringLiteral("vesk-movie-cookies")),
          this)),
      m_userAgent(profile->httpUserAgent().toUtf8()),
      m_slots(std::make_shared<FairShares>(kSlotLimits)),
      m_bytes(std::make_shared<FairShares>(kByteLimits))
{
}

NetworkRoute::~NetworkRoute() = default;

void NetworkRoute::SetTopOrigin(const QUrl& origin)
{
    m_topOrigin = OriginKey(origin);
    m_slots->SetTopOrigin(m_topOrigin);
    m_bytes->SetTopOrigin(m_topOrigin);
}

void NetworkRoute::Handle(const QUrl& frameOrigin, const RouteRequest& request, Done done)
{
    auto pending = std::make_shared<Pending>();
    pending->frameOrigin = frameOrigin;
    pending->request = request;
    pending->done = std::move(done);
    pending->target = request.target;
    if (!IsWebOrigin(frameOrigin)) {
        Refuse(pending, QStringLiteral("the asking page has no web origin"));
        return;
    }
    const QString key = OriginKey(frameOrigin);
    pending->slot = std::make_shared<ShareHold>(m_slots, key);
    pending->bytes = std::make_shared<ShareHold>(m_bytes, key);
    if (!pending->slot->Grow(1)) {
        Refuse(pending, QStringLiteral("too many open requests"));
        return;
    }
    Reach(pending);
}

void NetworkRoute::Reach(const PendingPtr& pending)
{
    ResolveReach(pending->frameOrigin, pending->target.host(), this,
                 [this, pending](const flash::Reach& reach) {
                     if (!reach.address) {
                         Refuse(pending, reach.refusal);
                         return;
                     }
                     pending->address = *reach.address;
                     Decide(pending);
                 });
}

void NetworkRoute::Decide(const PendingPtr& pending)
{
    const QStringList headers = NamesOf(pending->request.headers);
    const FetchedPolicy none{QUrl(), {}, std::nullopt};
    // A movie's own origin needs no policy file, so none is read for it.
    const AccessDecision own = DecideDataAccess(RightsOf(pending->frameOrigin), pending->target,
                                                none, {}, headers);
    if (own.allowed) {
        Decided(pending, own);
        return;
    }
    const QList<QUrl> files = PolicyFilesFor(pending->target);
    m_policies.Read(files.value(0), pending->address,
                    [this, pending, headers, others = files.mid(1)](const FetchedPolicy& master) {
                        DecideWithOthers(pending, headers, master, others);
                    });
}

void NetworkRoute::DecideWithOthers(const PendingPtr& pending, const QStringList& headers,
                                    const FetchedPolicy& master, QList<QUrl> others)
{
    const MetaPolicy meta = master.policy ? master.policy->metaPolicy : MetaPolicy::Unspecified;
    if (meta != MetaPolicy::All && meta != MetaPolicy::ByContentType)
        others.clear();
    if (others.isEmpty()) {
        Decided(pending, DecideDataAccess(RightsOf(pending->frameOrigin), pending->target, master,
                                          {}, headers));
        return;
    }
    auto read = std::make_shared<QList<FetchedPolicy>>();
    const qsizetype wanted = others.size();
    for (const QUrl& url : others) {
        m_policies.Read(url, pending->address, [=, this](const FetchedPolicy& policy) {
            read->append(policy);
            if (read->size() == wanted)
                Decided(pending, DecideDataAccess(RightsOf(pending->frameOrigin),
                                                  pending->target, master, *read, headers));
        });
    }
}

// Data needs the rights; a GET without them may still bring something to show.
void NetworkRoute::Decided(const PendingPtr& pending, const AccessDecision& decision)
{
    pending->credentialed = decision.allowed;
    if (!decision.allowed && pending->request.method != "GET") {
        Refuse(pending, decision.rule);
        return;
    }
    Send(pending);
}

void NetworkRoute::Send(const PendingPtr& pending)
{
    const RouteRequest& request = pending->request;
    QNetworkRequest outgoing = PinnedRequest(pending->target, pending->address);
    outgoing.setTransferTimeout(kTransferTimeoutMs);
    outgoing.setRawHeader("User-Agent", m_userAgent);
    // Who asks, as the engine tells the server of a request from that frame: its origin, and
    // no more of its address than the engine's default referrer rule gives another origin.
    const QString origin = OriginKey(pending->frameOrigin);
    outgoing.setRawHeader("Origin", origin.toUtf8());
    const bool downgrade = pending->frameOrigin.scheme() == u"https" &&
                           pending->target.scheme() != u"https";
    if (!downgrade)
        outgoing.setRawHeader("Referer", (origin + u'/').toUtf8());
    if (pending->credentialed) {
        for (const auto& [name, value] : request.headers)
            outgoing.setRawHeader(name, value);
        const QByteArray cookies = CookieHeader(pending);
        if (!cookies.isEmpty())
            outgoing.setRawHeader("Cookie", cookies);
    }
    if (request.method == "POST" && !outgoing.hasRawHeader("Content-Type"))
        outgoing.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    QNetworkReply* reply =
        request.method == "GET" ? m_network.get(outgoing) : m_network.post(outgoing, request.body);
    auto* reader = new AnswerReader(*reply, pending->bytes);
    connect(reply, &QNetworkReply::finished, this, [this, pending, reply, reader] {
        reply->deleteLater();
        Answer(pending, *reply, *reader);
    });
}

QByteArray NetworkRoute::CookieHeader(const PendingPtr& pending) const
{
    const bool crossSite = !IsSameSite(pending->frameOrigin, pending->target);
    QList<QByteArray> pairs;
    for (const QNetworkCookie& cookie : m_cookies->cookiesForUrl(pending->target)) {
        if (!crossSite || GoesCrossSite(cookie))
            pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
    }
    return pairs.join("; ");
}

void NetworkRoute::KeepCookies(const PendingPtr& pending, QNetworkReply& reply)
{
    const bool crossSite = !IsSameSite(pending->frameOrigin, pending->target);
    QList<QNetworkCookie> kept;
    for (const QNetworkCookie& cookie :
         reply.header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>()) {
        if (!crossSite || GoesCrossSite(cookie))
            kept.append(cookie);
    }
    if (!kept.isEmpty())
        m_cookies->setCookiesFromUrl(kept, pending->target);
}

void NetworkRoute::Answer(const PendingPtr& pending, QNetworkReply& reply, AnswerReader& reader)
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
    if (pending->credentialed)
        KeepCookies(pending, reply);
    if (FollowRedirect(pending, reply))
        return;
    RouteAnswer answer{status.toInt(),
                       reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                       pending->target, VisibleHeaders(reply), reader.TakeBody()};
    if (reply.error() != QNetworkReply::NoError)
        Say(pending, QStringLiteral("A Flash request of %1 to %2 was answered %3"),
            QStringLiteral("%1 %2").arg(answer.status).arg(QString::fromLatin1(answer.statusText)));
    Deliver(pending, answer);
}

// A GET follows its redirects itself, each hop checked as a new request: its address, and the
// frame's rights there.
bool NetworkRoute::FollowRedirect(const PendingPtr& pending, QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply.rawHeader("Location");
    if (pending->request.method != "GET" || !IsRedirect(status) || location.isEmpty())
        return false;
    const QUrl next = pending->target.resolved(QUrl::fromEncoded(location));
    if (++pending->hops > kMaxRedirects) {
        Fail(pending, QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
        return true;
    }
    if (next.scheme() != u"http" && next.scheme() != u"https") {
        Refuse(pending, QStringLiteral("a redirect to another kind of address"));
        return true;
    }
    pending->target = next;
    pending->bytes->Release();
    Reach(pending);
    return true;
}

// With the rights, the answer as it is. Without, only a movie or a picture to show. A movie is
// checked whole, off the UI thread, before it counts as one.
void NetworkRoute::Deliver(const PendingPtr& pending, const RouteAnswer& answer)
{
    const bool mayBeMovie =
        StartsLikeMovie(answer.body) && MayBeMovie(answer.status, answer.headers);
    if (!mayBeMovie) {
        if (pending->credentialed || (IsPicture(answer.body) && answer.status != 206))
            Finish(pending, {answer, {}, {}});
        else
            Refuse(pending, QStringLiteral("no rights to read it, and not a movie or picture"));
        return;
    }
    QtConcurrent::run([body = answer.body] { return IsWellFormedMovie(body); })
        .then(this, [this, pending, answer](bool wellFormed) {
            if (wellFormed)
                RememberMovie(pending->frameOrigin, answer.url);
            if (wellFormed || pending->credentialed)
                Finish(pending, {answer, {}, {}});
            else
                Refuse(pending, QStringLiteral("no rights to read it, and not a whole movie"));
        });
}

void NetworkRoute::Refuse(const PendingPtr& pending, const QString& rule)
{
    Say(pending, QStringLiteral("Refused a Flash request of %1 to %2: %3"), rule);
    Finish(pending, {std::nullopt, rule, {}});
}

void NetworkRoute::Fail(const PendingPtr& pending, const QString& why)
{
    Say(pending, QStringLiteral("A Flash request of %1 to %2 failed: %3"), why);
    Finish(pending, {std::nullopt, why, {}});
}

void NetworkRoute::Say(const PendingPtr& pending, const QString& format, const QString& reason)
{
    const QString page = OriginKey(pending->frameOrigin);
    m_log.Warn(page, format.arg(page, LoggedAddress(pending->target), reason));
}

// The answer keeps its slot and its bytes until the page has read it; a refusal frees them now.
void NetworkRoute::Finish(const PendingPtr& pending, const RouteResult& result)
{
    RouteResult handed = result;
    auto slot = std::exchange(pending->slot, {});
    auto bytes = std::exchange(pending->bytes, {});
    if (result.answer)
        handed.holds = {slot, bytes};
    pending->done(handed);
}

QList<QUrl> NetworkRoute::RightsOf(const QUrl& frameOrigin) const
{
    return QList<QUrl>{frameOrigin} + m_movies.value(OriginKey(frameOrigin));
}

// Only a movie of the frame's own site lends the frame its rights: a page that loads another
// site's movie gets none of that site's (Flash Player ran such a movie out of the page's reach,
// which the emulator cannot).
void NetworkRoute::RememberMovie(const QUrl& frameOrigin, const QUrl& movie)
{
    if (!IsSameSite(frameOrigin, movie))
        return;
    QList<QUrl>& movies = m_movies[OriginKey(frameOrigin)];
    if (movies.contains(movie))
        return;
    if (movies.size() >= kMoviesPerFrame)
        movies.removeFirst();
    movies.append(movie);
}

#pragma once

#include "flash/fairshares.h"
#include "flash/flashaccessrules.h"
#include "flash/policyfiles.h"
#include "flash/routelog.h"
#include "flash/routerequest.h"

#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QObject>

#include <functional>
#include <memory>

class AnswerReader;
class ProfileCookieJar;
class QNetworkReply;
class QWebEngineProfile;

namespace flash {

// "scheme://host:port" of an address: the key of a frame's origin.
QString OriginKey(const QUrl& url);

// What the route did with a request: the answer to hand to the movie, or why it refused. The
// holds are the request's share of the route's bounds, kept until the page has read it all.
struct RouteResult {
    std::optional<RouteAnswer> answer;
    QString refusal;
    QList<std::shared_ptr<ShareHold>> holds;
};

} // namespace flash

// The requests of the Flash movies of every page of a profile, made by the client under Flash
// Player's rules instead of the page's CORS. The route cannot tell a movie's request from one
// of the page's own scripts (they share one script world), so a frame gets only rights it
// could have itself: those of its own origin and of the movies it loaded through the route
// from its own site. With them it reads data where Flash Player let such a movie read it (the
// movie's own origin, or a host whose policy file grants it), with cookies as the engine would
// send them for that frame. Anything else it may only show: a well-formed movie or a picture,
// fetched without the player's cookies. A page never reaches an address more private than its
// own, and bounds hold on size, time, memory and open requests, shared fairly between frames.
class NetworkRoute : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const flash::RouteResult&)>;

    NetworkRoute(QWebEngineProfile* profile, QObject* parent);
    ~NetworkRoute() override;

    void Handle(const QUrl& frameOrigin, const flash::RouteRequest& request, Done done);
    // The origins whose rights a frame of that origin has: its own, then the movies of its own
    // site the route has loaded for it.
    QList<QUrl> RightsOf(const QUrl& frameOrigin) const;
    // The origin of the page on top, whose frames keep their share of every bound.
    void SetTopOrigin(const QUrl& origin);
    QString TopOrigin() const { return m_topOrigin; }
    RouteLog& Log() { return m_log; }

private:
    struct Pending;
    using PendingPtr = std::shared_ptr<Pending>;

    void Reach(const PendingPtr& pending);
    void Decide(const PendingPtr& pending);
    void DecideWithOthers(const PendingPtr& pending, const QStringList& headers,
                          const flash::FetchedPolicy& master, QList<QUrl> others);
    void Decided(const PendingPtr& pending, const flash::AccessDecision& decision);
    void Send(const PendingPtr& pending);
    void Answer(const PendingPtr& pending, QNetworkReply& reply, AnswerReader& reader);
    bool FollowRedirect(const PendingPtr& pending, QNetworkReply& reply);
    void Deliver(const PendingPtr& pending, const flash::RouteAnswer& answer);
    void KeepCookies(const PendingPtr& pending, QNetworkReply& reply);
    QByteArray CookieHeader(const PendingPtr& pending) const;
    void Finish(const PendingPtr& pending, const flash::RouteResult& result);
    void Refuse(const PendingPtr& pending, const QString& rule);
    void Fail(const PendingPtr& pending, const QString& why);
    void Say(const PendingPtr& pending, const QString& format, const QString& reason);
    void RememberMovie(const QUrl& frameOrigin, const QUrl& movie);

    QNetworkAccessManager m_network;
    PolicyFiles m_policies{m_network, this};
    ProfileCookieJar* m_cookies;
    QByteArray m_userAgent;
    QHash<QString, QList<QUrl>> m_movies;
    QString m_topOrigin;
    std::shared_ptr<flash::FairShares> m_slots;
    std::shared_ptr<flash::FairShares> m_bytes;
    RouteLog m_log;
};

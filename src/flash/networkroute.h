#pragma once

#include "flash/flashaccessrules.h"
#include "flash/policyfiles.h"
#include "flash/routerequest.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>

#include <functional>

class AnswerReader;
class QNetworkReply;
class QWebEngineProfile;

namespace flash {

// What the route did with a request: the answer to hand to the movie, or why it refused.
// "scheme://host:port" of an address: the key of a page's origin.
QString OriginKey(const QUrl& url);

struct RouteResult {
    std::optional<RouteAnswer> answer;
    QString refusal;
};

} // namespace flash

// The requests of the Flash movies of every page of a profile, made by the client under Flash
// Player's rules instead of the page's CORS: a movie or a picture loads from any host for
// display; data loads from the host of a movie the page shows, or from a host whose policy
// file grants one of those movies' domains. Who asks is the page's origin as the engine
// reports it, and the movies are those this route itself has seen the page load, so a page
// gets nothing here that a movie it embeds could not get. A page never reaches an address
// more private than its own (a public page no private or loopback address), and bounds hold
// on size, time and open requests.
class NetworkRoute : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const flash::RouteResult&)>;

    NetworkRoute(QWebEngineProfile* profile, QObject* parent);

    void Handle(const QUrl& pageOrigin, const flash::RouteRequest& request, Done done);
    // The movies a page of that origin is known to show, its own origin among them.
    QList<QUrl> MoviesOf(const QUrl& pageOrigin) const;

private:
    struct Pending {
        QUrl pageOrigin;
        flash::RouteRequest request;
        Done done;
        bool counted = false;
    };
    using Decided = std::function<void(const flash::AccessDecision&)>;

    void Decide(const QUrl& pageOrigin, const QUrl& target, const QStringList& headers,
                Decided decided);
    void DecideWithOthers(const QUrl& pageOrigin, const QUrl& target, const QStringList& headers,
                          const flash::FetchedPolicy& master, Decided decided);
    void Send(const std::shared_ptr<Pending>& pending);
    void Answer(const std::shared_ptr<Pending>& pending, QNetworkReply& reply,
                AnswerReader& reader);
    void Finish(const std::shared_ptr<Pending>& pending, const flash::RouteResult& result);
    void Refuse(const std::shared_ptr<Pending>& pending, const QString& rule);
    void Fail(const std::shared_ptr<Pending>& pending, const QString& why);
    void Log(const std::shared_ptr<Pending>& pending, const QString& format, const QString& reason);
    void RememberMovie(const QUrl& pageOrigin, const QUrl& movie);

    QNetworkAccessManager m_network;
    PolicyFiles m_policies{m_network, this};
    QByteArray m_userAgent;
    QHash<QString, QList<QUrl>> m_movies;
    QHash<QString, int> m_open;
    int m_openTotal = 0;
    QSet<QString> m_logged;
};

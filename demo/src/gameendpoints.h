#pragma once

#include "response.h"
#include "scoreboard.h"

class QHttpServerRequest;
class RequestLog;

// The platform as the game's HTTP server, which the movie reaches from its resource host's
// origin once /crossdomain.xml grants it.
class GameEndpoints {
public:
    explicit GameEndpoints(RequestLog& log);

    // POST of the form "score=N": counts it for the player of the demo_game cookie, handing out
    // a new cookie to a request without one, and answers "ok=1&best=B&count=C". Logs
    // "SCORE N cookie=<value sent, or none>".
    Response TakeScore(const QHttpServerRequest& request);
    // POST: answers the body as it came. Logs "ECHO <length> <sha1 in hex>".
    Response Echo(const QHttpServerRequest& request);

private:
    Response Reject(const QByteArray& what, const QByteArray& why,
                    QHttpServerResponder::StatusCode status);

    RequestLog& m_log;
    ScoreBoard m_scores;
};

// The master policy: movies from "localhost" may read from the platform; no other policy file
// on the host counts.
Response CrossDomainPolicy();

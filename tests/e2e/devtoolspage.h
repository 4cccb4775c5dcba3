#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWebSocket>

#include <functional>
#include <optional>

namespace e2e {

// A page of a running client, reached through the engine's remote debugging port: the test
// runs a script in the page's own world as the page's scripts would. The client must have been
// started with DevToolsPage::Environment(port).
class DevToolsPage {
public:
    // "QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:<port>", for a port that was free just now.
    static QString Environment(quint16 port);
    static quint16 FreePort();

    // Attaches to the client's page whose address contains urlPart, once there is one.
    DevToolsPage(quint16 port, const QString& urlPart);
    // Attaches to that page to run scripts in its frame of that origin ("http://host:port"),
    // in the frame's own world as its scripts would. The engine runs a page's frames of other
    // sites in the page's process, so they are no targets of their own.
    DevToolsPage(quint16 port, const QString& pageUrlPart, const QString& frameOrigin);

    bool IsAttached() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The value of an expression in the page's (or the frame's) own world, a promise's once it
    // settles; nothing when the script threw, the promise was rejected or no answer came in time.
    std::optional<QJsonValue> Evaluate(const QString& expression, int timeoutMs = 20000);
    // The same in each of the page's other script worlds, those of the client (an isolated
    // world exists once a script of the client has run in it); nothing when one did not answer.
    std::optional<QList<QJsonValue>> EvaluateInClientWorlds(const QString& expression);

private:
    // The result of a DevTools method; nothing when none came in time. Events that come
    // meanwhile go to onEvent.
    std::optional<QJsonObject> Call(const QString& method, const QJsonObject& params, int timeoutMs,
                                    const std::function<void(const QJsonObject&)>& onEvent = {});
    std::optional<QJsonValue> EvaluateIn(const QString& expression, std::optional<int> context,
                                         int timeoutMs);

    // The script world of the frame's document, once found.
    std::optional<int> FrameWorld(const QString& origin);
    // The page's script worlds: each frame's own (pageOwn) and the client's isolated ones.
    struct World {
        int id = 0;
        QString origin;
        bool pageOwn = false;
    };
    std::optional<QList<World>> Worlds();

    QWebSocket m_socket;
    int m_lastId = 0;
    std::optional<int> m_frameWorld;
};

} // namespace e2e

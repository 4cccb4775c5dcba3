#pragma once

#include <QJsonValue>
#include <QString>
#include <QWebSocket>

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

    bool IsAttached() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The value of an expression, a promise's once it settles; nothing when the script threw, the
    // promise was rejected or no answer came in time.
    std::optional<QJsonValue> Evaluate(const QString& expression, int timeoutMs = 20000);

private:
    QWebSocket m_socket;
    int m_lastId = 0;
};

} // namespace e2e

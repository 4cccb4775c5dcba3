/*
 * Runs scripts in a page of a running client over the DevTools protocol. The page is found in the
 * engine's HTTP target list by a part of its address, and a web socket to it then carries numbered
 * JSON requests, each answered under its own number. Worlds() lists the script contexts; the frame
 * constructor keeps one of them, and EvaluateInClientWorlds() takes those that are not a page's
 * own. Waits go through QTest::qWaitFor, which runs the event loop that the network and the socket
 * need.
 */
#include "devtoolspage.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

namespace e2e {

namespace {

// A client that does not listen yet refuses the connection, which reads as an empty array, so
// callers can simply ask again.
QJsonArray Targets(quint16 port)
{
    QNetworkAccessManager network;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json").arg(port))));
    const bool finished = QTest::qWaitFor([&] { return reply->isFinished(); }, 5000);
    const QJsonArray targets =
        finished ? QJsonDocument::fromJson(reply->readAll()).array() : QJsonArray();
    delete reply;
    return targets;
}

QString DebuggerAddress(quint16 port, const QString& urlPart)
{
    // Workers and other targets are listed too, so the type is checked as well as the address; the
    // first page that matches wins.
    for (const QJsonValue& target : Targets(port)) {
        const QJsonObject page = target.toObject();
        if (page.value(QStringLiteral("type")).toString() == QStringLiteral("page") &&
            page.value(QStringLiteral("url")).toString().contains(urlPart))
            return page.value(QStringLiteral("webSocketDebuggerUrl")).toString();
    }
    return {};
}

} // namespace

QString DevToolsPage::Environment(quint16 port)
{
    return QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:%1").arg(port);
}

quint16 DevToolsPage::FreePort()
{
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one. The probe closes on return,
    // which frees the port for the client; 0 means none could be had.
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

DevToolsPage::DevToolsPage(quint16 port, const QString& urlPart)
{
    QString address;
    // Each try fetches the target list afresh. When no page turns up in 30 seconds the socket is
    // never opened and IsAttached() stays false.
    if (!QTest::qWaitFor([&] { return !(address = DebuggerAddress(port, urlPart)).isEmpty(); },
                         30000))
        return;
    m_socket.open(QUrl(address));
    // IsAttached() tells whether this came in time.
    (void)QTest::qWaitFor([&] { return IsAttached(); }, 10000);
}

DevToolsPage::DevToolsPage(quint16 port, const QString& pageUrlPart, const QString& frameOrigin)
    : DevToolsPage(port, pageUrlPart)
{
    if (!IsAttached())
        return;
    // Attached only once the frame's document is there.
    if (!QTest::qWaitFor([&] { return (m_frameWorld = FrameWorld(frameOrigin)).has_value(); },
                         30000))
        m_socket.close();
}

std::optional<QList<DevToolsPage::World>> DevToolsPage::Worlds()
{
    // Enabling the runtime announces every script world that exists, before its answer.
    QList<World> worlds;
    const auto collect = [&](const QJsonObject& event) {
        if (event.value(QStringLiteral("method")) !=
            QStringLiteral("Runtime.executionContextCreated"))
            return;
        const QJsonObject context = event.value(QStringLiteral("params"))
                                        .toObject()
                                        .value(QStringLiteral("context"))
                                        .toObject();
        worlds << World{context.value(QStringLiteral("id")).toInt(),
                        context.value(QStringLiteral("origin")).toString(),
                        context.value(QStringLiteral("auxData"))
                            .toObject()
                            .value(QStringLiteral("isDefault"))
                            .toBool()};
    };
    // The runtime is disabled again afterwards because an enabled one does not repeat its
    // announcements: the next Worlds() would collect nothing.
    if (!Call(QStringLiteral("Runtime.enable"), {}, 10000, collect))
        return std::nullopt;
    (void)Call(QStringLiteral("Runtime.disable"), {}, 10000);
    return worlds;
}

std::optional<int> DevToolsPage::FrameWorld(const QString& origin)
{
    const std::optional<QList<World>> worlds = Worlds();
    if (!worlds)
        return std::nullopt;
    for (const World& world : *worlds) {
        if (world.pageOwn && world.origin == origin)
            return world.id;
    }
    return std::nullopt;
}

std::optional<QJsonObject>
DevToolsPage::Call(const QString& method, const QJsonObject& params, int timeoutMs,
                   const std::function<void(const QJsonObject&)>& onEvent)
{
    // Numbers start at 1, because an event carries no id and so reads as 0, which must not pass
    // for an answer. An answer that comes after its call gave up has an older number and is
    // ignored by later calls.
    const int id = ++m_lastId;
    std::optional<QJsonObject> answer;
    const auto connection =
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [&](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.value(QStringLiteral("id")).toInt() == id)
                answer = message.value(QStringLiteral("result")).toObject();
            else if (onEvent && message.contains(QStringLiteral("method")))
                onEvent(message);
        });
    m_socket.sendTextMessage(
        QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                    {QStringLiteral("method"), method},
                                                    {QStringLiteral("params"), params}})
                              .toJson(QJsonDocument::Compact)));
    const bool answered = QTest::qWaitFor([&] { return answer.has_value(); }, timeoutMs);
    // The handler refers to locals of this call, so it must not outlive it.
    QObject::disconnect(connection);
    return answered ? answer : std::nullopt;
}

std::optional<QJsonValue> DevToolsPage::EvaluateIn(const QString& expression,
                                                   std::optional<int> context, int timeoutMs)
{
    QJsonObject params{{QStringLiteral("expression"), expression},
                       {QStringLiteral("awaitPromise"), true},
                       {QStringLiteral("returnByValue"), true}};
    // Without a contextId the engine evaluates in the main frame's own world.
    if (context)
        params.insert(QStringLiteral("contextId"), *context);
    const std::optional<QJsonObject> answer =
        Call(QStringLiteral("Runtime.evaluate"), params, timeoutMs);
    if (!answer || answer->contains(QStringLiteral("exceptionDetails")))
        return std::nullopt;
    // A script that yields undefined has no value field: the result is then an undefined
    // QJsonValue, which is not the same as nothing.
    return answer->value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

std::optional<QJsonValue> DevToolsPage::Evaluate(const QString& expression, int timeoutMs)
{
    return EvaluateIn(expression, m_frameWorld, timeoutMs);
}

std::optional<QList<QJsonValue>> DevToolsPage::EvaluateInClientWorlds(const QString& expression)
{
    const std::optional<QList<World>> worlds = Worlds();
    if (!worlds)
        return std::nullopt;
    QList<QJsonValue> values;
    // A page without client worlds gives an empty list, not nothing; one failed evaluation
    // discards the values gathered so far.
    for (const World& world : *worlds) {
        if (world.pageOwn)
            continue;
        const std::optional<QJsonValue> value = EvaluateIn(expression, world.id, 10000);
        if (!value)
            return std::nullopt;
        values << *value;
    }
    return values;
}

} // namespace e2e

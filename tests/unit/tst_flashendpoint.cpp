// The loopback endpoint that serves the Flash emulator, spoken to over raw HTTP so that the
// request targets reach it exactly as written.
#include "webhost/flashendpoint.h"
#include "webhost/flashfiles.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct RawReply {
    int status = 0;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Parses a complete reply; nothing while the body has not fully arrived.
std::optional<RawReply> ParseReply(const QByteArray& data)
{
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    RawReply reply;
    reply.status = lines.first().split(' ').value(1).toInt();
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        reply.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    reply.body = data.mid(headEnd + 4);
    if (reply.body.size() < reply.headers.value("content-length").toLongLong())
        return std::nullopt;
    return reply;
}

RawReply Request(quint16 port, const QByteArray& method, const QByteArray& target)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write(method + ' ' + target +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
    QByteArray data;
    std::optional<RawReply> reply;
    (void)QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            reply = ParseReply(data);
            return reply.has_value();
        },
        5000);
    return reply.value_or(RawReply{});
}

} // namespace

class tst_FlashEndpoint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listensOnLoopbackOnly();
    void servesItsFiles_data();
    void servesItsFiles();
    void answersNothingElse_data();
    void answersNothingElse();
    void onlyReads();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FlashEndpoint> m_endpoint;
    quint16 m_port = 0;
};

void tst_FlashEndpoint::initTestCase()
{
    // The emulator's folder holds more than it serves; a secret lies next to it.
    const QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("ruffle")));
    QVERIFY(root.mkpath(QStringLiteral("fonts")));
    const QString folder = root.filePath(QStringLiteral("ruffle"));
    QVERIFY(WriteFile(folder + QStringLiteral("/ruffle.js"), "window.loader = 1;"));
    QVERIFY(WriteFile(folder + QStringLiteral("/core.ruffle.1.js"), "window.core = 1;"));
    QVERIFY(WriteFile(folder + QStringLiteral("/0123.wasm"), QByteArray("\0asm\1\0\0\0", 8)));
    QVERIFY(WriteFile(folder + QStringLiteral("/ruffle.js.map"), "{}"));
    QVERIFY(WriteFile(folder + QStringLiteral("/LICENSE_MIT"), "licence"));
    QVERIFY(WriteFile(root.filePath(QStringLiteral("secret.js")), "secret"));
    QVERIFY(WriteFile(root.filePath(QStringLiteral("fonts/cjk.ttc")), "ttcf"));

    ServedFiles files = RuffleFiles(folder);
    QCOMPARE(AddFontFile(files, root.filePath(QStringLiteral("fonts/cjk.ttc"))),
             QStringLiteral("/fonts/cjk.ttc"));
    m_endpoint = std::make_unique<FlashEndpoint>(files);
    QVERIFY(m_endpoint->Listen());
    m_port = quint16(m_endpoint->BaseUrl().port());
}

void tst_FlashEndpoint::listensOnLoopbackOnly()
{
    QCOMPARE(m_endpoint->BaseUrl().toString(), QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
    QVERIFY(m_port != 0);
    const QList<QTcpServer*> servers = m_endpoint->servers();
    QCOMPARE(servers.size(), 1);
    QCOMPARE(servers.first()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
}

void tst_FlashEndpoint::servesItsFiles_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("mimeType");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("loader") << QByteArray("/ruffle.js") << QByteArray("text/javascript")
                            << QByteArray("window.loader = 1;");
    QTest::newRow("chunk") << QByteArray("/core.ruffle.1.js") << QByteArray("text/javascript")
                           << QByteArray("window.core = 1;");
    QTest::newRow("module") << QByteArray("/0123.wasm") << QByteArray("application/wasm")
                            << QByteArray("\0asm\1\0\0\0", 8);
    QTest::newRow("font") << QByteArray("/fonts/cjk.ttc") << QByteArray("font/collection")
                          << QByteArray("ttcf");
}

void tst_FlashEndpoint::servesItsFiles()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, mimeType);
    QFETCH(QByteArray, body);

    const RawReply reply = Request(m_port, "GET", target);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.headers.value("content-type"), mimeType);
    // Readable by a page of any origin, and never kept in the engine's cache.
    QCOMPARE(reply.headers.value("access-control-allow-origin"), QByteArray("*"));
    QCOMPARE(reply.headers.value("cache-control"), QByteArray("no-store"));
    QCOMPARE(reply.body, body);
}

void tst_FlashEndpoint::answersNothingElse_data()
{
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("root") << QByteArray("/");
    QTest::newRow("source map in the folder") << QByteArray("/ruffle.js.map");
    QTest::newRow("licence in the folder") << QByteArray("/LICENSE_MIT");
    QTest::newRow("parent folder") << QByteArray("/../secret.js");
    QTest::newRow("encoded parent folder") << QByteArray("/%2e%2e/secret.js");
    QTest::newRow("encoded slash") << QByteArray("/..%2fsecret.js");
    QTest::newRow("font folder parent") << QByteArray("/fonts/../../secret.js");
    QTest::newRow("absolute path") << QByteArray("//etc/passwd");
    QTest::newRow("other case") << QByteArray("/RUFFLE.JS");
    QTest::newRow("below a file") << QByteArray("/ruffle.js/x");
    QTest::newRow("font without folder") << QByteArray("/cjk.ttc");
}

void tst_FlashEndpoint::answersNothingElse()
{
    QFETCH(QByteArray, target);

    const RawReply reply = Request(m_port, "GET", target);
    QCOMPARE(reply.status, 404);
    QVERIFY(reply.body.isEmpty());
}

void tst_FlashEndpoint::onlyReads()
{
    for (const QByteArray& method : {QByteArray("POST"), QByteArray("PUT"), QByteArray("DELETE")}) {
        const RawReply reply = Request(m_port, method, "/ruffle.js");
        QCOMPARE(reply.status, 405);
        QVERIFY(reply.body.isEmpty());
    }
    QCOMPARE(Request(m_port, "GET", "/ruffle.js").body, QByteArray("window.loader = 1;"));
}

QTEST_GUILESS_MAIN(tst_FlashEndpoint)
#include "tst_flashendpoint.moc"

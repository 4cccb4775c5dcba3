// Every page of the client's profile gets the Flash emulator: its configuration in the
// page's own script world, its loader from the loopback endpoint, in frames as well, for a
// page of any origin.
#include "clienttestmain.h"
#include "webhost/webprofile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {

// A page whose own origin is not the endpoint's.
const QUrl kPageOrigin(QStringLiteral("http://flash.test/"));

// A movie of one blue frame: FileAttributes, SetBackgroundColor, ShowFrame, End.
const QByteArray kMovie =
    QByteArray::fromHex("4657530824000000800001f4000001388000180100441100000000430212344d40000000");

QString MovieUrl()
{
    return QStringLiteral("data:application/x-shockwave-flash;base64,") +
           QString::fromLatin1(kMovie.toBase64());
}

QVariant Evaluate(QWebEnginePage& page, const QString& script)
{
    QVariant result;
    bool done = false;
    page.runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return {};
    return result;
}

bool Load(QWebEnginePage& page, const QString& body)
{
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    page.setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                "<link rel=\"icon\" href=\"data:,\"></head><body>%1</body></html>")
                     .arg(body),
                 kPageOrigin);
    return finished.wait(20000) && finished.first().first().toBool();
}

// Ruffle's player element reports 2 once the emulator runs the movie.
const QString kPlayerState = QStringLiteral(
    "(function (doc) { var player = doc.querySelector('ruffle-embed, ruffle-object');"
    " return player ? player.readyState : -1; })(%1)");

} // namespace

class tst_FlashInjection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void configurationIsThePagesOwn();
    void flashPlaysInThePageAndInFrames_data();
    void flashPlaysInThePageAndInFrames();
    void mediaPlaysWithoutAGesture();

private:
    std::unique_ptr<QWebEnginePage> m_page;
};

void tst_FlashInjection::init()
{
    m_page = std::make_unique<QWebEnginePage>(ClientWebProfile());
}

void tst_FlashInjection::cleanup()
{
    m_page.reset();
}

void tst_FlashInjection::configurationIsThePagesOwn()
{
    QVERIFY(Load(*m_page, QStringLiteral("<iframe srcdoc=\"<p>frame</p>\"></iframe>")));
    const QJsonObject config =
        QJsonDocument::fromJson(
            Evaluate(*m_page, QStringLiteral("JSON.stringify(window.RufflePlayer.config)"))
                .toString()
                .toUtf8())
            .object();
    const QUrl publicPath(config.value(QStringLiteral("publicPath")).toString());
    QCOMPARE(publicPath.scheme(), QStringLiteral("http"));
    QCOMPARE(publicPath.host(), QStringLiteral("127.0.0.1"));
    QVERIFY(publicPath.port() > 0);
    QCOMPARE(config.value(QStringLiteral("autoplay")).toString(), QStringLiteral("on"));
    QCOMPARE(config.value(QStringLiteral("unmuteOverlay")).toString(), QStringLiteral("hidden"));
    QCOMPARE(config.value(QStringLiteral("splashScreen")).toBool(true), false);
    QCOMPARE(config.value(QStringLiteral("contextMenu")).toString(), QStringLiteral("off"));
    QCOMPARE(config.value(QStringLiteral("letterbox")).toString(), QStringLiteral("on"));

    // The system's CJK font, served by the endpoint, is every default device font.
    const QString font = config.value(QStringLiteral("fontSources")).toArray().first().toString();
    QVERIFY2(font.startsWith(publicPath.toString()), qPrintable(font));
    const QJsonObject defaults = config.value(QStringLiteral("defaultFonts")).toObject();
    QVERIFY(!defaults.value(QStringLiteral("sans")).toArray().isEmpty());
    QCOMPARE(defaults.value(QStringLiteral("serif")), defaults.value(QStringLiteral("sans")));
    Evaluate(*m_page, QStringLiteral("fetch('%1').then(r => r.arrayBuffer())"
                                     ".then(b => window.fontBytes = b.byteLength); 0")
                          .arg(font));
    QTRY_VERIFY_WITH_TIMEOUT(Evaluate(*m_page, QStringLiteral("window.fontBytes")).toInt() > 0,
                             10000);

    // A frame gets its own copy.
    QCOMPARE(
        Evaluate(*m_page, QStringLiteral("frames[0].RufflePlayer.config.publicPath")).toString(),
        publicPath.toString());
}

void tst_FlashInjection::flashPlaysInThePageAndInFrames_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("document");

    const QString embed = QStringLiteral("<embed src='%1' type='application/x-shockwave-flash' "
                                         "width='200' height='100'>")
                              .arg(MovieUrl());
    const QString object = QStringLiteral("<object type='application/x-shockwave-flash' "
                                          "data='%1' width='200' height='100'></object>")
                               .arg(MovieUrl());
    QTest::newRow("embed") << embed << "document";
    QTest::newRow("object") << object << "document";
    QTest::newRow("embed in a frame")
        << QStringLiteral("<iframe width='300' height='200' srcdoc=\"%1\"></iframe>").arg(embed)
        << "frames[0].document";
}

void tst_FlashInjection::flashPlaysInThePageAndInFrames()
{
    QFETCH(QString, body);
    QFETCH(QString, document);

    QVERIFY(Load(*m_page, body));
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(*m_page, kPlayerState.arg(document)).toInt(), 2, 30000);
}

void tst_FlashInjection::mediaPlaysWithoutAGesture()
{
    QVERIFY(Load(*m_page, QString()));
    QCOMPARE(Evaluate(*m_page, QStringLiteral("new AudioContext().state")).toString(),
             QStringLiteral("running"));
}

VESK_CLIENT_TEST_MAIN(tst_FlashInjection)
#include "tst_flashinjection.moc"

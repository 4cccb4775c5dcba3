// Every page of the client's profile gets the Flash emulator: the Flash plug-in entries
// before the page's first script, its configuration in the page's own script world, its
// files from the client's scheme and nothing else, in frames as well, for a page of any
// origin; the page's console goes to the log only when asked for.
#include "clienttestmain.h"
#include "recordingshell.h"
#include "webhost/hostpage.h"
#include "platform/account.h"
#include "webhost/webprofile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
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

// The movie travels inside the URL itself, so no web server or file on disk is needed to play it.
QString MovieUrl()
{
    return QStringLiteral("data:application/x-shockwave-flash;base64,") +
           QString::fromLatin1(kMovie.toBase64());
}

// Makes the asynchronous runJavaScript() look like a plain call by running the event loop until
// the callback has stored the script's value. After 10 seconds it gives an invalid QVariant, which
// reads as 0 or as an empty string, so the polling checks below take a late answer for "not yet"
// and ask again.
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

// The head text goes in front of every other element, which makes a script passed there the first
// one the page runs. Returns false when loading takes over 20 seconds or ends with an error.
bool Load(QWebEnginePage& page, const QString& body, const QString& head = {})
{
    // The spy has to exist before setHtml(), or a quick loadFinished could be missed.
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    // The two-argument arg() fills both places in one pass, so a percent sign inside the body or
    // head is not taken for another placeholder. The empty data: icon spares the page a favicon
    // request.
    page.setHtml(QStringLiteral("<!DOCTYPE html><html><head>%2<meta charset=\"utf-8\">"
                                "<link rel=\"icon\" href=\"data:,\"></head><body>%1</body></html>")
                     .arg(body, head),
                 kPageOrigin);
    return finished.wait(20000) && finished.first().first().toBool();
}

// What a hand-written detection script of an old game site saw, recorded by the page's first
// script into window.seen.
const QString kDetection =
    QStringLiteral("<script>window.seen = (function () {"
                   " var plugin = navigator.plugins['Shockwave Flash'];"
                   " var type = navigator.mimeTypes['application/x-shockwave-flash'];"
                   " return [typeof plugin, plugin && plugin.description,"
                   "  type && type.enabledPlugin && type.enabledPlugin.name,"
                   "  navigator.plugins.namedItem('Shockwave Flash') === plugin,"
                   "  Array.from(navigator.plugins).indexOf(plugin) >= 0].join('|');"
                   "})();</script>");
// The five answers joined in order. Without the plug-in entries the script would record
// "undefined|||false|false", since join() turns undefined into nothing.
const QString kDetected =
    QStringLiteral("object|Shockwave Flash 32.0 r0|Shockwave Flash|true|true");

// Ruffle's player element reports 2 once the emulator runs the movie.
const QString kPlayerState = QStringLiteral(
    "(function (doc) { var player = doc.querySelector('ruffle-embed, ruffle-object');"
    " return player ? player.readyState : -1; })(%1)");

} // namespace

// One profile serves all the tests, while init() and cleanup() run around each test and each data
// row, so a window variable set by one row cannot answer for the next.
class tst_FlashInjection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_profile = webhost::MakeClientWebProfile(platform::Account(), this); }
    void init();
    void cleanup();
    void configurationIsThePagesOwn();
    void flashPlaysInThePageAndInFrames_data();
    void flashPlaysInThePageAndInFrames();
    void mediaPlaysWithoutAGesture();
    void flashIsThereBeforeThePagesFirstScript_data();
    void flashIsThereBeforeThePagesFirstScript();
    void emulatorFilesComeOnlyFromTheTable_data();
    void emulatorFilesComeOnlyFromTheTable();
    void pageConsoleIsLoggedOnlyWhenEnabled();

private:
    // Owned by this object as its QObject parent, so it is deleted after the members, and so after
    // any page still using it.
    QWebEngineProfile* m_profile = nullptr;
    RecordingShell m_shell;
    // Declared after m_shell, which the page is given, so that it is destroyed first.
    std::unique_ptr<HostPage> m_page;
};

void tst_FlashInjection::init()
{
    // The page gets no parent, which leaves the unique_ptr as its only owner.
    m_page = std::make_unique<HostPage>(m_profile, m_shell, QUrl(), nullptr);
}

void tst_FlashInjection::cleanup()
{
    // Runs after a failed test too, so the page is gone before the next one is made.
    m_page.reset();
}

// Reads the configuration as a script of the page would, in the main world. It crosses over as
// JSON text; if the object were missing, the parsed result would be empty and the comparisons
// would fail.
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
    QCOMPARE(publicPath, QUrl(QStringLiteral("vesk-flash:/")));
    QCOMPARE(config.value(QStringLiteral("autoplay")).toString(), QStringLiteral("on"));
    QCOMPARE(config.value(QStringLiteral("unmuteOverlay")).toString(), QStringLiteral("hidden"));
    // The default of true makes a missing splashScreen entry fail, where a plain toBool() would
    // let it pass as false.
    QCOMPARE(config.value(QStringLiteral("splashScreen")).toBool(true), false);
    QCOMPARE(config.value(QStringLiteral("contextMenu")).toString(), QStringLiteral("off"));
    QCOMPARE(config.value(QStringLiteral("letterbox")).toString(), QStringLiteral("on"));

    // The system's CJK font, served by the endpoint, is every default device font.
    const QString font = config.value(QStringLiteral("fontSources")).toArray().first().toString();
    QVERIFY2(font.startsWith(publicPath.toString()), qPrintable(font));
    const QJsonObject defaults = config.value(QStringLiteral("defaultFonts")).toObject();
    // Checked first because two missing lists would also compare equal below.
    QVERIFY(!defaults.value(QStringLiteral("sans")).toArray().isEmpty());
    QCOMPARE(defaults.value(QStringLiteral("serif")), defaults.value(QStringLiteral("sans")));
    // The fetch finishes later, so the script leaves the byte count in a window variable and ends
    // in 0 instead of a promise. Until then the variable is undefined and reads as 0, which keeps
    // the check below polling.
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

    // Single quotes inside the tag matter: the frame row puts this text into a srcdoc attribute
    // delimited by double quotes.
    const QString embed = QStringLiteral("<embed src='%1' type='application/x-shockwave-flash' "
                                         "width='200' height='100'>")
                              .arg(MovieUrl());
    const QString object = QStringLiteral("<object type='application/x-shockwave-flash' "
                                          "data='%1' width='200' height='100'></object>")
                               .arg(MovieUrl());
    QTest::newRow("embed") << embed << "document";
    QTest::newRow("object") << object << "document";
    // The second column is a script expression that kPlayerState receives as its doc argument. A
    // srcdoc frame shares its parent's origin, so the page may reach into its document.
    QTest::newRow("embed in a frame")
        << QStringLiteral("<iframe width='300' height='200' srcdoc=\"%1\"></iframe>").arg(embed)
        << "frames[0].document";
}

void tst_FlashInjection::flashPlaysInThePageAndInFrames()
{
    QFETCH(QString, body);
    QFETCH(QString, document);

    QVERIFY(Load(*m_page, body));
    // The state is -1 while no player element has replaced the tag. The long limit leaves time for
    // the emulator to be fetched and started.
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(*m_page, kPlayerState.arg(document)).toInt(), 2, 30000);
}

// Under an autoplay policy that waits for a click or key press, a new AudioContext starts out
// suspended. No input is sent here, so "running" shows that the page needs none.
void tst_FlashInjection::mediaPlaysWithoutAGesture()
{
    QVERIFY(Load(*m_page, QString()));
    QCOMPARE(Evaluate(*m_page, QStringLiteral("new AudioContext().state")).toString(),
             QStringLiteral("running"));
}

void tst_FlashInjection::flashIsThereBeforeThePagesFirstScript_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("window");

    QTest::newRow("page") << QString() << "window";
    // The detection script can stand inside the double-quoted srcdoc because it uses single quotes
    // only.
    QTest::newRow("frame") << QStringLiteral("<iframe srcdoc=\"%1\"></iframe>").arg(kDetection)
                           << "frames[0]";
}

void tst_FlashInjection::flashIsThereBeforeThePagesFirstScript()
{
    QFETCH(QString, body);
    QFETCH(QString, window);

    // The detection script is in the outer page's head for both rows; the column decides whether
    // the page's record or the frame's own is read.
    QVERIFY(Load(*m_page, body, kDetection));
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(*m_page, window + QStringLiteral(".seen")).toString(),
                              kDetected, 10000);
}

// The page asks through fetch(), as the emulator does, and answers with the file's size and
// type, or the error's name.
void tst_FlashInjection::emulatorFilesComeOnlyFromTheTable_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("answer");

    QTest::newRow("loader") << "vesk-flash:/ruffle.js"
                            << "text/javascript";
    QTest::newRow("module") << "WASM"
                            << "application/wasm";
    // TypeError is the name of the error with which fetch() rejects when a request fails at the
    // network level.
    QTest::newRow("not in the table") << "vesk-flash:/ruffle.js.map"
                                      << "TypeError";
    QTest::newRow("outside the folder") << "vesk-flash:/../vesk"
                                        << "TypeError";
    QTest::newRow("other addresses still fetch") << "data:text/plain,x"
                                                 << "text/plain";
}

void tst_FlashInjection::emulatorFilesComeOnlyFromTheTable()
{
    QFETCH(QString, address);
    QFETCH(QString, answer);

    QVERIFY(Load(*m_page, QString()));
    if (address == QLatin1String("WASM")) {
        // The name comes from the emulator's folder, so the test need not change when the module
        // is renamed. With no .wasm file there, value(0) gives an empty name instead of reading
        // past the list.
        const QDir folder(qEnvironmentVariable("VESK_RUFFLE_DIR"));
        address = QStringLiteral("vesk-flash:/") +
                  folder.entryList({QStringLiteral("*.wasm")}, QDir::Files).value(0);
    }
    // A file without content answers "empty text/javascript", for example, and so fails the
    // comparison. The second handler of then() takes the rejection of the fetch itself.
    Evaluate(*m_page, QStringLiteral("fetch('%1').then(r => r.arrayBuffer().then(b => "
                                     "window.answer = (b.byteLength > 0 ? '' : 'empty ') + "
                                     "r.headers.get('Content-Type')),"
                                     " e => window.answer = e.name); 0")
                          .arg(address));
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(*m_page, QStringLiteral("window.answer")).toString(), answer,
                              10000);
}

void tst_FlashInjection::pageConsoleIsLoggedOnlyWhenEnabled()
{
    // Static, because a message handler is a plain function pointer and its lambda can capture
    // nothing.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& text) {
            // Other categories also pass through this handler and must not count.
            if (QLatin1String(context.category) == QLatin1String("vesk.page"))
                logged.append(text);
        });
    const auto say = [this](const QString& text) {
        Evaluate(*m_page, QStringLiteral("console.warn('%1'); 0").arg(text));
    };
    QVERIFY(Load(*m_page, QString()));
    say(QStringLiteral("unheard"));
    // The same page speaks before and after this line, so the rule is the only difference between
    // the two messages.
    QLoggingCategory::setFilterRules(QStringLiteral("vesk.page=true"));
    say(QStringLiteral("heard"));
    QTRY_VERIFY_WITH_TIMEOUT(!logged.isEmpty(), 5000);
    // Filter rules and message handler belong to the whole process, so both are put back before
    // the two checks below, which leave the function when they fail.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // Exactly one message means that the first was dropped, not merely delayed behind the second.
    QCOMPARE(logged.size(), 1);
    // The colon and space matter: "unheard" also ends in "heard".
    QVERIFY2(logged.first().endsWith(QStringLiteral(": heard")), qPrintable(logged.first()));
}

VESK_CLIENT_TEST_MAIN(tst_FlashInjection)
#include "tst_flashinjection.moc"

// Which addresses of the client's Flash scheme reach a served file: exactly the paths of the
// table, nothing beside, above or below them.
#include "flash/flashscheme.h"

#include <QTest>

class tst_FlashScheme : public QObject {
    Q_OBJECT

private slots:
    void findsExactlyTheTablesPaths_data();
    void findsExactlyTheTablesPaths();
};

void tst_FlashScheme::findsExactlyTheTablesPaths_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("served"); // the file's path; empty when nothing is served

    QTest::newRow("loader") << "vesk-flash:/ruffle.js"
                            << "/emulator/ruffle.js";
    QTest::newRow("module") << "vesk-flash:/0123.wasm"
                            << "/emulator/0123.wasm";
    QTest::newRow("font with a space") << "vesk-flash:/fonts/cjk%20font.ttc"
                                       << "/fonts/cjk font.ttc";
    QTest::newRow("root") << "vesk-flash:/"
                          << "";
    QTest::newRow("parent folder") << "vesk-flash:/../secret.js"
                                   << "";
    QTest::newRow("encoded parent folder") << "vesk-flash:/%2e%2e/secret.js"
                                           << "";
    QTest::newRow("encoded slash") << "vesk-flash:/..%2fsecret.js"
                                   << "";
    QTest::newRow("font folder parent") << "vesk-flash:/fonts/../../secret.js"
                                        << "";
    QTest::newRow("other case") << "vesk-flash:/RUFFLE.JS"
                                << "";
    QTest::newRow("below a file") << "vesk-flash:/ruffle.js/x"
                                  << "";
    QTest::newRow("with a query") << "vesk-flash:/ruffle.js?x=1"
                                  << "";
    QTest::newRow("other scheme") << "http://127.0.0.1/ruffle.js"
                                  << "";
}

void tst_FlashScheme::findsExactlyTheTablesPaths()
{
    QFETCH(QString, address);
    QFETCH(QString, served);

    const flash::ServedFiles files = {
        {QStringLiteral("/ruffle.js"), {QStringLiteral("/emulator/ruffle.js"), "text/javascript"}},
        {QStringLiteral("/0123.wasm"), {QStringLiteral("/emulator/0123.wasm"), "application/wasm"}},
        {QStringLiteral("/fonts/cjk font.ttc"),
         {QStringLiteral("/fonts/cjk font.ttc"), "font/collection"}},
    };
    const flash::ServedFile* found = flash::FindServedFile(files, QUrl(address));
    QCOMPARE(found ? found->path : QString(), served);
}

QTEST_APPLESS_MAIN(tst_FlashScheme)
#include "tst_flashscheme.moc"

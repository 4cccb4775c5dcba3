#include "app/commandline.h"
#include "base/texttable.h"

#include <QtTest>

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
};

void tst_CommandLine::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("waitForProfile");
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("nothing") << QStringList() << 0 << "" << false << "";
    QTest::newRow("account") << QStringList{"--account", "alice"} << 0 << "alice" << false << "";
    QTest::newRow("account with =") << QStringList{"--account=小号"} << 0 << "小号" << false << "";
    QTest::newRow("restart") << QStringList{"--wait-for-profile", "--account=bob"} << 0 << "bob"
                             << true << "";
    QTest::newRow("unknown option") << QStringList{"--acount=bob"} << 2 << "" << false
                                    << "acount";
    QTest::newRow("stray argument") << QStringList{"bob"} << 2 << "" << false << "bob";
    QTest::newRow("missing name") << QStringList{"--account"} << 2 << "" << false << "account";
    QTest::newRow("empty name") << QStringList{"--account="} << 2 << "" << false
                                << TextAccountNameEmpty;
    QTest::newRow("path as name") << QStringList{"--account=../x"} << 2 << "" << false
                                  << "../x";
    QTest::newRow("help") << QStringList{"--account=bob", "-h"} << 0 << "" << false
                          << "--landing-page <";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "" << false << "vesk 0.";
    QTest::newRow("landing page") << QStringList{"--landing-page", "https://s2.example/lander"}
                                  << 0 << "" << false << "";
    QTest::newRow("landing page not on the web")
        << QStringList{"--landing-page=file:///etc/passwd"} << 2 << "" << false << "file:///";
    QTest::newRow("landing page without host")
        << QStringList{"--landing-page=http://"} << 2 << "" << false << "http://";
}

void tst_CommandLine::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, account);
    QFETCH(bool, waitForProfile);
    QFETCH(QString, messagePart);

    const CommandLine line = ParseCommandLine(QStringList{QStringLiteral("vesk")} + arguments);
    QCOMPARE(line.exitCode, exitCode);
    // Help and version end at once, as a refused command line does.
    QCOMPARE(line.start.has_value(), exitCode == 0 && messagePart.isEmpty());
    if (line.start) {
        QCOMPARE(line.start->account.Name(), account);
        QCOMPARE(line.start->waitForProfile, waitForProfile);
    } else {
        QVERIFY2(line.message.contains(messagePart), qPrintable(line.message));
    }
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"

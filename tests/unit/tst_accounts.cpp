#include "app/commandline.h"
#include "base/accountname.h"
#include "base/texttable.h"
#include "platform/account.h"
#include "platform/folders.h"
#include "platform/playersettings.h"

#include <QStandardPaths>
#include <QtTest>

using base::AccountNameProblem;

class tst_Accounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("vesk")); }
    void accountNames_data();
    void accountNames();
    void defaultAccountKeepsTheOldFolders();
    void namedAccountLivesBelowThem();
    void commandLine_data();
    void commandLine();
};

void tst_Accounts::accountNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<AccountNameProblem>("problem");

    QTest::newRow("letters") << "alice" << AccountNameProblem::None;
    QTest::newRow("chinese and spaces inside") << "小号 二" << AccountNameProblem::None;
    QTest::newRow("dots and dashes") << "-a.b_c" << AccountNameProblem::None;
    QTest::newRow("32 characters") << QString(32, u'号') << AccountNameProblem::None;
    QTest::newRow("empty") << "" << AccountNameProblem::Empty;
    QTest::newRow("only spaces") << "   " << AccountNameProblem::Empty;
    QTest::newRow("33 characters") << QString(33, u'a') << AccountNameProblem::TooLong;
    QTest::newRow("slash") << "a/b" << AccountNameProblem::NotAFolderName;
    QTest::newRow("backslash") << "a\\b" << AccountNameProblem::NotAFolderName;
    QTest::newRow("dot") << "." << AccountNameProblem::NotAFolderName;
    QTest::newRow("dot dot") << ".." << AccountNameProblem::NotAFolderName;
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + u'b'
                         << AccountNameProblem::NotAFolderName;
    QTest::newRow("new line") << "a\nb" << AccountNameProblem::NotAFolderName;
    QTest::newRow("line separator") << QStringLiteral("a\u2028b")
                                    << AccountNameProblem::NotAFolderName;
}

void tst_Accounts::accountNames()
{
    QFETCH(QString, name);
    QFETCH(AccountNameProblem, problem);
    QCOMPARE(base::CheckAccountName(name), problem);
    // Every refusal explains itself.
    QCOMPARE(base::AccountNameProblemText(problem).isEmpty(), problem == AccountNameProblem::None);
}

void tst_Accounts::defaultAccountKeepsTheOldFolders()
{
    // A player who upgrades keeps the login, cache and choices of the client before accounts.
    const platform::Account account;
    QVERIFY(account.IsDefault());
    QCOMPARE(account.DataFolder(), platform::ClientDataFolder());
    QCOMPARE(account.CacheFolder(),
             QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QCOMPARE(account.SettingsFile(), platform::PlayerSettingsFile());
    QCOMPARE(account.LaunchArguments(), QStringList());
}

void tst_Accounts::namedAccountLivesBelowThem()
{
    const platform::Account account(QStringLiteral("-小号"));
    QCOMPARE(account.DataFolder(), platform::ClientDataFolder() + QStringLiteral("/accounts/-小号"));
    QCOMPARE(account.CacheFolder(),
             QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                 QStringLiteral("/accounts/-小号"));
    QCOMPARE(account.SettingsFile(),
             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                 QStringLiteral("/accounts/-小号/settings.conf"));
    // One argument, so the leading dash is not read as an option, and it reads back.
    QCOMPARE(account.LaunchArguments(), QStringList{QStringLiteral("--account=-小号")});
    const CommandLine again =
        ParseCommandLine(QStringList{QStringLiteral("vesk")} + account.LaunchArguments());
    QVERIFY(again.start);
    QCOMPARE(again.start->account.Name(), account.Name());
}

void tst_Accounts::commandLine_data()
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
}

void tst_Accounts::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, account);
    QFETCH(bool, waitForProfile);
    QFETCH(QString, messagePart);

    const CommandLine line = ParseCommandLine(QStringList{QStringLiteral("vesk")} + arguments);
    QCOMPARE(line.exitCode, exitCode);
    QCOMPARE(line.start.has_value(), exitCode == 0);
    if (line.start) {
        QCOMPARE(line.start->account.Name(), account);
        QCOMPARE(line.start->waitForProfile, waitForProfile);
    } else {
        QVERIFY2(line.message.contains(messagePart), qPrintable(line.message));
    }
}

QTEST_GUILESS_MAIN(tst_Accounts)
#include "tst_accounts.moc"

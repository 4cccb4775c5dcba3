/*
 * Runs ParseCommandLine on argument lists and checks its three outcomes: a start with exit code 0,
 * a refusal with exit code 2 and a message naming the fault, and help or version text with exit
 * code 0 but no start. Each test takes its cases from the _data function of the same name and
 * parses through Parse. The last test also feeds the arguments made by one parsed line back into
 * the parser, as a restarted client would receive them.
 */
#include "app/commandline.h"
#include "base/accountname.h"
#include "base/addresssettings.h"
#include "base/texttable.h"

#include <QtTest>

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void helpAndVersion_data();
    void helpAndVersion();
    void landingPageIsHandedOn_data();
    void landingPageIsHandedOn();
};

namespace {

// Puts a program name in front, as in argv, so that the test rows list only the real arguments.
CommandLine Parse(const QStringList& arguments)
{
    return ParseCommandLine(QStringList{QStringLiteral("vesk")} + arguments);
}

} // namespace

void tst_CommandLine::accepted_data()
{
    // An empty account or landingPage means that the option was not given; the landingPage field
    // then stays empty and does not take the configured address.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("waitForProfile");
    QTest::addColumn<QString>("landingPage");

    QTest::newRow("nothing") << QStringList() << "" << false << "";
    QTest::newRow("account") << QStringList{"--account", "alice"} << "alice" << false << "";
    QTest::newRow("account with =") << QStringList{"--account=小号"} << "小号" << false << "";
    // After = a value may begin with a dash. As a separate argument, an option in the value's
    // place counts as a missing value, as refused_data shows.
    QTest::newRow("account with a dash, after =")
        << QStringList{"--account=-x-"} << "-x-" << false << "";
    // Both spellings set the same option, so the later b replaces a.
    QTest::newRow("the last account counts")
        << QStringList{"--account=a", "--account", "b"} << "b" << false << "";
    QTest::newRow("restart") << QStringList{"--wait-for-profile", "--account=bob"} << "bob" << true
                             << "";
    QTest::newRow("landing page") << QStringList{"--landing-page", "https://s2.example/lander"}
                                  << "" << false << "https://s2.example/lander";
    // A bare -- is accepted when nothing follows it; refused_data has the case where something
    // does.
    QTest::newRow("nothing after --") << QStringList{"--account=bob", "--"} << "bob" << false
                                      << "";
}

void tst_CommandLine::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, account);
    QFETCH(bool, waitForProfile);
    QFETCH(QString, landingPage);

    const CommandLine line = Parse(arguments);
    // Must come before start is dereferenced: QVERIFY2 leaves the function on failure and prints
    // the parser's message.
    QVERIFY2(line.start.has_value(), qPrintable(line.message));
    QCOMPARE(line.exitCode, 0);
    QCOMPARE(line.start->account.Name(), account);
    QCOMPARE(line.start->waitForProfile, waitForProfile);
    QCOMPARE(line.start->landingPage, landingPage);
}

void tst_CommandLine::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // What the first line of the message says: it names the argument at fault as written.
    QTest::addColumn<QString>("fault");

    // With several faults the first one is reported: the value on --help, not the stray address
    // after it. A help option with a value doesn't count as a request for help.
    QTest::newRow("value for an option without one")
        << QStringList{"--help=1", "http://x/"} << TextUnwantedValue.arg("--help=1");
    QTest::newRow("value for version") << QStringList{"--version=yes"}
                                       << TextUnwantedValue.arg("--version=yes");
    QTest::newRow("value for the restart flag")
        << QStringList{"--account=bob", "--wait-for-profile=1"}
        << TextUnwantedValue.arg("--wait-for-profile=1");
    QTest::newRow("value for a letter") << QStringList{"-h=1", "x"} << TextUnwantedValue.arg("-h=1");
    // The message quotes the whole group of letters with its value, not just the letter before the
    // =.
    QTest::newRow("value after letters") << QStringList{"-hv=2"} << TextUnwantedValue.arg("-hv=2");
    QTest::newRow("missing account") << QStringList{"--account"} << TextMissingValue.arg("--account");
    QTest::newRow("an option is no account")
        << QStringList{"--account", "--wait-for-profile"} << TextMissingValue.arg("--account");
    QTest::newRow("an option is no landing page")
        << QStringList{"--landing-page", "--account=bob"}
        << TextMissingValue.arg("--landing-page");
    // An unknown option is named without its value, unlike the unwanted values above, which are
    // quoted in full.
    QTest::newRow("unknown option") << QStringList{"--acount=bob"}
                                    << TextUnknownOption.arg("--acount");
    QTest::newRow("unknown before a stray argument")
        << QStringList{"--bogus", "http://x/"} << TextUnknownOption.arg("--bogus");
    // One dash introduces single letters, so this isn't read as --help. The message quotes the
    // group whole, as it does for -hx.
    QTest::newRow("long option after one dash") << QStringList{"-help"}
                                                << TextUnknownOption.arg("-help");
    QTest::newRow("unknown letter among known ones") << QStringList{"-hx"}
                                                     << TextUnknownOption.arg("-hx");
    QTest::newRow("letter after two dashes") << QStringList{"--h"} << TextUnknownOption.arg("--h");
    QTest::newRow("stray argument") << QStringList{"bob"} << TextUnexpectedArgument.arg("bob");
    // A stray argument ahead of --help still refuses the line, so the exit code is 2 and no help
    // is shown.
    QTest::newRow("stray argument before help")
        << QStringList{"bob", "--help"} << TextUnexpectedArgument.arg("bob");
    // After -- even --help is a plain argument, and plain arguments are refused.
    QTest::newRow("option after --") << QStringList{"--", "--help"}
                                     << TextUnexpectedArgument.arg("--help");
    // An empty name given explicitly is an error, while leaving the option out is accepted and
    // gives an empty name.
    QTest::newRow("empty name") << QStringList{"--account="}
                                << TextBadAccountOption.arg("", TextAccountNameEmpty);
    QTest::newRow("path as name")
        << QStringList{"--account=../x"}
        << TextBadAccountOption.arg(
               "../x", base::AccountNameProblemText(base::AccountNameProblem::NotAFolderName));
    QTest::newRow("landing page not on the web")
        << QStringList{"--landing-page=file:///etc/passwd"}
        << TextBadLandingPage.arg("file:///etc/passwd");
    // The scheme alone is not enough: this one has http but no host, while the row above fails
    // although it names a full path.
    QTest::newRow("landing page without host") << QStringList{"--landing-page=http://"}
                                               << TextBadLandingPage.arg("http://");
}

void tst_CommandLine::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fault);

    const CommandLine line = Parse(arguments);
    QVERIFY(!line.start.has_value());
    QCOMPARE(line.exitCode, 2);
    // The message is compared whole: the fault, a line break, then the pointer to help. For a lone
    // --account that is TextMissingValue with --account filled in, followed by TextSeeHelp.
    QCOMPARE(line.message, fault + u'\n' + TextSeeHelp);
}

void tst_CommandLine::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Only a fragment is looked for, so the rest of the text can change freely.
    QTest::addColumn<QString>("messagePart");

    // A valid account doesn't lead to a start once help is asked for.
    QTest::newRow("help") << QStringList{"--account=bob", "-h"} << "--landing-page <";
    // The fragment comes from the help text, so with both letters in one group help wins over
    // version.
    QTest::newRow("help and version in one") << QStringList{"-hv"} << "--landing-page <";
    // Leaves the digits after the first dot open; the row needs changing once the version no
    // longer begins with 0.
    QTest::newRow("version") << QStringList{"--version"} << "vesk 0.";
}

void tst_CommandLine::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, messagePart);

    // Help and version end at once, as a refused command line does, but with success.
    const CommandLine line = Parse(arguments);
    QVERIFY(!line.start.has_value());
    QCOMPARE(line.exitCode, 0);
    QVERIFY2(line.message.contains(messagePart), qPrintable(line.message));
}

void tst_CommandLine::landingPageIsHandedOn_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("landingPage");

    QTest::newRow("configured") << QStringList{"--account=bob"} << base::LandingPageUrl();
    // The query has = and & in it, so the row also shows that the address survives being turned
    // into an argument and parsed again.
    QTest::newRow("given") << QStringList{"--landing-page", "https://s2.example/lander?a=1&b=2"}
                           << "https://s2.example/lander?a=1&b=2";
}

// The page the lobby shows comes from the command line as a value, and a client started from
// this one (a restart, another account) is given what makes it show the same page.
void tst_CommandLine::landingPageIsHandedOn()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, landingPage);

    const CommandLine line = Parse(arguments);
    QVERIFY(line.start.has_value());
    // LandingPage() gives the page to show, falling back to the configured one, whereas the
    // landingPage field holds only what was typed.
    QCOMPARE(line.start->LandingPage(), QUrl(landingPage));
    // These arguments are parsed by themselves, so they must form a valid command line without
    // --account.
    const CommandLine started = Parse(line.start->LandingPageArguments());
    QVERIFY2(started.start.has_value(), qPrintable(started.message));
    QCOMPARE(started.start->LandingPage(), QUrl(landingPage));
    // The configured page needs no argument: the started client reads its own settings.
    QCOMPARE(line.start->LandingPageArguments().isEmpty(), line.start->landingPage.isEmpty());
}

// Creates only a QCoreApplication, so the tests run without a display; code under test here must
// not need GUI classes such as widgets.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"

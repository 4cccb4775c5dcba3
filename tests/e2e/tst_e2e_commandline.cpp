/*
 * Starts the client binary with chosen arguments and environments and judges it by its exit code,
 * its output, the pages it requests and the windows it shows. The table-driven test runs the
 * binary directly and expects it to end by itself, while the other two use the harness client
 * because a window has to appear.
 */
#include "demoplatform.h"
#include "e2eharness.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The program as players and scripts start it from a terminal.
class tst_E2eCommandLine : public QObject {
    Q_OBJECT

private slots:
    void endsAtOnceWithAClearLine_data();
    void endsAtOnceWithAClearLine();
    void landingPageOptionIsTheFirstPage();
    void unwritableDataFolderIsToldInAWindow();
};

// Qt Test runs this first and then calls endsAtOnceWithAClearLine once per row. Column names and
// types must match the QFETCH lines there. An empty output or errors cell means that stream is not
// checked.
void tst_E2eCommandLine::endsAtOnceWithAClearLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");

    QTest::newRow("help") << QStringList{"--help"} << QStringList() << 0 << "--account <"
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << QStringList() << 0 << "vesk 0."
                             << "";
    // No window and no display needed for them.
    QTest::newRow("version without a display")
        << QStringList{"-v"} << QStringList{"DISPLAY="} << 0 << "vesk 0."
        << "";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << QStringList() << 2 << ""
                                    << "fullscreen";
    QTest::newRow("bad account") << QStringList{"--account=a/b"} << QStringList() << 2 << ""
                                 << "a/b";
    // Both variables are cleared, so neither an X nor a Wayland display is named in the client's
    // environment.
    QTest::newRow("no display") << QStringList() << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << 1
                                << ""
                                << "DISPLAY";
    QTest::newRow("display that does not answer")
        << QStringList() << QStringList{"DISPLAY=:97"} << 1 << ""
        << ":97";
}

void tst_E2eCommandLine::endsAtOnceWithAClearLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcess client;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Set before the row's assignments are applied, so a row could still override it.
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString& assignment : environment) {
        const QString name = assignment.section(u'=', 0, 0);
        const QString value = assignment.section(u'=', 1);
        // An empty value removes the variable instead of setting it to nothing: "DISPLAY=" unsets
        // DISPLAY, while "DISPLAY=:97" sets it to ":97". Only the first equals sign splits, so a
        // value may contain more of them.
        if (value.isEmpty())
            variables.remove(name);
        else
            variables.insert(name, value);
    }
    client.setProcessEnvironment(variables);
    client.start(QStringLiteral(VESK_BINARY), arguments);
    // A client that stayed open, for instance with a window, would fail here after 20 seconds.
    QVERIFY(client.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    const QString standardOutput = QString::fromUtf8(client.readAllStandardOutput());
    const QString standardError = QString::fromUtf8(client.readAllStandardError());
    QVERIFY2(client.exitCode() == exitCode, qPrintable(standardOutput + standardError));
    if (!output.isEmpty())
        QVERIFY2(standardOutput.contains(output), qPrintable(standardOutput));
    if (!errors.isEmpty()) {
        QVERIFY2(standardError.contains(errors), qPrintable(standardError));
        // One clear line of ours, not the toolkit's abort.
        QVERIFY2(standardError.startsWith(QStringLiteral("vesk：")), qPrintable(standardError));
    }
}

void tst_E2eCommandLine::landingPageOptionIsTheFirstPage()
{
    DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    // The query marks this address as the one given on the command line, apart from a plain
    // request for /lander/wex.
    const QString landing = QStringLiteral("/lander/wex?via=option");
    e2e::Client client(demo.ClientEnvironment(),
                       {QStringLiteral("--landing-page"), demo.Url(landing)});
    QVERIFY2(client.MainWindow() != 0, qPrintable(client.Log()));
    QTRY_VERIFY_WITH_TIMEOUT(demo.CountRequests(QStringLiteral("GET ") + landing) == 1, 30000);
}

// A full disk stands as a read-only mount of the data folder, in a mount namespace of the
// client's own.
void tst_E2eCommandLine::unwritableDataFolderIsToldInAWindow()
{
    if (geteuid() != 0)
        QSKIP("a read-only mount of the client's own needs root");
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // The harness runs unshare here, with the client's binary as the last argument. For sh -c, the
    // first argument after the script is $0, the data folder, and the next is $1, the binary. The
    // folder is bind-mounted onto itself read-only, and private propagation keeps that mount out
    // of the rest of the system. Because unshare and then the shell replace themselves by exec,
    // the process id stays the same and client.Pid() finds the client's windows.
    e2e::Client client({QStringLiteral("XDG_DATA_HOME=") + data.path()},
                       {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                        QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("mount --bind -o ro \"$0\" \"$0\" && exec \"$1\""),
                        data.path(), QStringLiteral(VESK_BINARY)},
                       QStringLiteral("unshare"));
    const QList<e2e::WindowId> message =
        e2e::WaitForWindows(client.Pid(), QStringLiteral("无法启动"), 1);
    QVERIFY2(message.size() == 1, qPrintable(client.Log()));
    // The key press below goes to whichever window has the focus, so the message must be active
    // first.
    QTRY_COMPARE(e2e::ActiveWindow(), message.constFirst());
    QVERIFY2(client.Log().contains(QStringLiteral("无法写入游戏数据文件夹")),
             qPrintable(client.Log()));
    // It waits for the player to read it, and then ends.
    QVERIFY(e2e::PressKey(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(client.Process().state(), QProcess::NotRunning, 10000);
    QCOMPARE(client.Process().exitCode(), 1);
}

QTEST_GUILESS_MAIN(tst_E2eCommandLine)
#include "tst_e2e_commandline.moc"

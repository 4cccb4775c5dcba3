#include "platform/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_DesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void escapesExecArgument_data();
    void escapesExecArgument();
    void percentPathRunsThroughTheShell();
    void writesExecutableEntry();
    void launcherRunsExactlyThatFile_data();
    void launcherRunsExactlyThatFile();
};

void tst_DesktopEntry::escapesExecArgument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << "/opt/vesk/vesk"
                           << R"("/opt/vesk/vesk")";
    QTest::newRow("space") << "/opt/my games/vesk"
                           << R"("/opt/my games/vesk")";
    QTest::newRow("double quote") << R"(/opt/a"b/vesk)"
                                  << R"("/opt/a\\"b/vesk")";
    QTest::newRow("dollar and backtick") << "/opt/$HOME`x`/vesk"
                                         << R"("/opt/\\$HOME\\`x\\`/vesk")";
    QTest::newRow("percent") << "/opt/100%u/vesk"
                             << R"("/opt/100%%u/vesk")";
    QTest::newRow("backslash") << R"(/opt/a\b/vesk)"
                               << R"("/opt/a\\\\b/vesk")";
    QTest::newRow("newline") << "/opt/a\nb/vesk"
                             << R"("/opt/a\nb/vesk")";
}

void tst_DesktopEntry::escapesExecArgument()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(platform::EscapeExecArgument(path), exec);
}

void tst_DesktopEntry::percentPathRunsThroughTheShell()
{
    QCOMPARE(platform::DesktopExecLine({QStringLiteral("/opt/100%/vesk"), {QStringLiteral("-a")}}),
             QStringLiteral(
                 R"("/bin/sh" "-c" "exec \\"\\$0\\" \\"\\$@\\"" "/opt/100%%/vesk" "-a")"));
}

void tst_DesktopEntry::writesExecutableEntry()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("KivoOrvane.desktop"));
    QFile old(link);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("stale entry");
    old.close();

    QVERIFY(platform::CreateDesktopShortcut({QStringLiteral("/opt/vesk/vesk"), {}}, link,
                                            QStringLiteral("KivoOrvane"),
                                            QStringLiteral("/icons/vesk.png")));

    QFile entry(link);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY(text.contains(QStringLiteral("\nName=KivoOrvane\n")));
    QVERIFY(text.contains(QStringLiteral("\nExec=\"/opt/vesk/vesk\"\n")));
    QVERIFY(text.contains(QStringLiteral("\nIcon=/icons/vesk.png\n")));
    QVERIFY(!text.contains(QStringLiteral("stale")));
    QVERIFY(entry.permissions() & QFileDevice::ExeOwner);
}

void tst_DesktopEntry::launcherRunsExactlyThatFile_data()
{
    QTest::addColumn<QString>("folderName");

    QTest::newRow("spaces") << "my games";
    QTest::newRow("quotes") << R"(it's "on")";
    QTest::newRow("percent field code") << "100%u %f";
    QTest::newRow("shell characters") << "$HOME `id` ;&|";
    QTest::newRow("backslashes") << R"(a\b\\c\)";
}

// The desktop's own launcher parses the entry, so a wrongly escaped path runs another file
// or nothing at all, and a wrongly escaped argument starts another account.
void tst_DesktopEntry::launcherRunsExactlyThatFile()
{
    QFETCH(QString, folderName);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio (libglib2.0-bin) is not installed");

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(folderName));
    const QString marker = dir.filePath(QStringLiteral("ran"));
    const QString program = dir.path() + u'/' + folderName + QStringLiteral("/game client");
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Written whole, then renamed: the test never reads half a line.
    script.write(
        QStringLiteral(
            "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
            .arg(marker)
            .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const QString link = dir.filePath(QStringLiteral("KivoOrvane.desktop"));
    const QString argument = QStringLiteral("--account=") + folderName;
    QVERIFY(platform::CreateDesktopShortcut({program, {argument}}, link,
                                            QStringLiteral("KivoOrvane"), {}));
    QProcess launcher;
    launcher.start(gio, {QStringLiteral("launch"), link});
    QVERIFY(launcher.waitForFinished(10000));
    QCOMPARE(launcher.exitCode(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(ran.readAll()), program + u'\n' + argument + u'\n');
}

QTEST_GUILESS_MAIN(tst_DesktopEntry)
#include "tst_desktopentry.moc"

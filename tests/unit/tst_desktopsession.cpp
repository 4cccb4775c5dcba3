#include "platform/desktopsession.h"

#include <QProcessEnvironment>
#include <QTest>

class tst_DesktopSession : public QObject {
    Q_OBJECT

private slots:
    void waylandSessionIsTold_data();
    void waylandSessionIsTold();
};

void tst_DesktopSession::waylandSessionIsTold_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << false;
    QTest::newRow("nothing said") << QStringList{"DISPLAY=:0"} << false;
    QTest::newRow("compositor's socket") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("session kind, any case") << QStringList{"XDG_SESSION_TYPE=Wayland"} << true;
    // A terminal started from another session keeps that session's kind.
    QTest::newRow("socket under an X11 session's kind")
        << QStringList{"XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=wayland-1"} << true;
    QTest::newRow("empty socket name") << QStringList{"WAYLAND_DISPLAY="} << false;
    QTest::newRow("tty session") << QStringList{"XDG_SESSION_TYPE=tty"} << false;
}

void tst_DesktopSession::waylandSessionIsTold()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, wayland);
    QProcessEnvironment variables;
    for (const QString& assignment : environment)
        variables.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    QCOMPARE(platform::IsWaylandSession(variables), wayland);
}

QTEST_GUILESS_MAIN(tst_DesktopSession)
#include "tst_desktopsession.moc"

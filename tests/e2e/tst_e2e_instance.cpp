#include "demoplatform.h"
#include "e2eharness.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");

// The lock file of the profile all clients of this test share.
QString LockFile()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vesk/profile.lock");
}

// The process the lock file names as its holder; 0 when there is none.
qint64 LockHolder()
{
    QFile lock(LockFile());
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}

e2e::WindowId ActiveWindow()
{
    return e2e::Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
        .value_or(QString())
        .trimmed()
        .toULong();
}

// Whether the window manager stacks window above other.
bool IsAbove(e2e::WindowId window, e2e::WindowId other)
{
    const QString property =
        e2e::Run(QStringLiteral("xprop"),
                 {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")})
            .value_or(QString());
    // Bottom to top.
    QList<e2e::WindowId> stacking;
    for (const QString& id : property.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        stacking << id.trimmed().toULong(nullptr, 16);
    const qsizetype below = stacking.indexOf(other);
    return below >= 0 && stacking.indexOf(window) > below;
}

} // namespace

// One client per profile: a later start on the same profile brings the running client forward
// and ends.
class tst_E2eInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void laterStartBringsTheRunningClientForward();
    void crashedClientsLockIsTakenOver();

private:
    // Starts a client on the test's profile and checks that it ends by itself with status 0.
    void StartAndSeeItHandOver();

    std::unique_ptr<DemoPlatform> m_demo;
};

void tst_E2eInstance::init()
{
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
}

void tst_E2eInstance::cleanup()
{
    m_demo.reset();
}

void tst_E2eInstance::StartAndSeeItHandOver()
{
    e2e::Client later(m_demo->ClientEnvironment());
    QTRY_VERIFY_WITH_TIMEOUT(later.Process().state() == QProcess::NotRunning, 30000);
    QCOMPARE(later.Process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(later.Process().exitCode() == 0, qPrintable(later.Log()));
    QVERIFY(later.Processes().isEmpty());
}

void tst_E2eInstance::laterStartBringsTheRunningClientForward()
{
    e2e::Client running(m_demo->ClientEnvironment());
    const e2e::WindowId window = running.MainWindow();
    QVERIFY(window != 0);

    // Hidden with F9.
    QVERIFY(e2e::Xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
    QTRY_VERIFY(e2e::VisibleWindows(running.Pid(), kTitle).isEmpty());
    StartAndSeeItHandOver();
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(e2e::VisibleWindows(running.Pid(), kTitle), QList<e2e::WindowId>{window});
    QTRY_COMPARE(ActiveWindow(), window);

    // Minimised.
    QVERIFY(e2e::Xdotool({QStringLiteral("windowminimize"), QString::number(window)}));
    QTRY_VERIFY(e2e::VisibleWindows(running.Pid(), kTitle).isEmpty());
    QTRY_VERIFY(ActiveWindow() != window);
    StartAndSeeItHandOver();
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(e2e::VisibleWindows(running.Pid(), kTitle), QList<e2e::WindowId>{window});
    QTRY_COMPARE(ActiveWindow(), window);

    // Behind a window of another program that has the focus.
    const QString coverTitle = QStringLiteral("cover-") + QString::number(running.Pid());
    QProcess coverProcess;
    coverProcess.start(QStringLiteral("xmessage"),
                       {QStringLiteral("-title"), coverTitle, QStringLiteral("-geometry"),
                        QStringLiteral("600x400+340+300"), QStringLiteral("over the client")});
    const auto endCover = qScopeGuard([&] {
        coverProcess.kill();
        coverProcess.waitForFinished();
    });
    e2e::WindowId cover = 0;
    QTRY_VERIFY((cover = e2e::Run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--name"), coverTitle})
                             .value_or(QString())
                             .toULong()) != 0);
    QVERIFY(e2e::Xdotool({QStringLiteral("windowactivate"), QString::number(cover)}));
    QTRY_COMPARE(ActiveWindow(), cover);
    QTRY_VERIFY(IsAbove(cover, window));
    StartAndSeeItHandOver();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(IsAbove(window, cover));
    QTRY_COMPARE(ActiveWindow(), window);

    // The running client was neither replaced nor joined.
    QCOMPARE(running.Processes(), QList<qint64>{running.Pid()});
    QCOMPARE(LockHolder(), running.Pid());
}

void tst_E2eInstance::crashedClientsLockIsTakenOver()
{
    qint64 crashedPid = 0;
    {
        e2e::Client crashed(m_demo->ClientEnvironment());
        QVERIFY(crashed.MainWindow() != 0);
        crashedPid = crashed.Pid();
        QCOMPARE(LockHolder(), crashedPid);
        ::kill(static_cast<pid_t>(crashedPid), SIGKILL);
        QVERIFY(crashed.Process().waitForFinished(10000));
    }
    // The crashed client's lock stays behind, naming a process that no longer exists.
    QCOMPARE(LockHolder(), crashedPid);
    QVERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(crashedPid)));

    e2e::Client next(m_demo->ClientEnvironment());
    QVERIFY2(next.MainWindow() != 0, qPrintable(next.Log()));
    QCOMPARE(LockHolder(), next.Pid());

    // Later starts reach the new holder, not the channel the crashed one left.
    QVERIFY(e2e::Xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
    QTRY_VERIFY(e2e::VisibleWindows(next.Pid(), kTitle).isEmpty());
    StartAndSeeItHandOver();
    QTRY_COMPARE(e2e::VisibleWindows(next.Pid(), kTitle).size(), 1);
    QCOMPARE(next.Processes(), QList<qint64>{next.Pid()});
}

QTEST_GUILESS_MAIN(tst_E2eInstance)
#include "tst_e2e_instance.moc"

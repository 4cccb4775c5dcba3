// Under a Wayland compositor the client runs through XWayland: it shows the lobby and plays the
// game there. Its X key grabs see keys only while one of its windows has the focus, so where
// KDE's global shortcut service is on the session bus the keys are registered there, and
// elsewhere the log says once that they work only with the focus.
#include "gamestage.h"
#include "lobbysession.h"
#include "waylandsession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");
const QString kFocusOnlyWarning = QStringLiteral("work only while a window of the client");
// Qt's key codes of F5, F8 and F9, as the shortcut service keeps them.
const QString kF5 = QString::number(Qt::Key_F5);
const QString kF8 = QString::number(Qt::Key_F8);
const QString kF9 = QString::number(Qt::Key_F9);

} // namespace

class tst_E2eWayland : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lobbyShowsThroughXWayland();
    void gamePlaysThroughXWayland();
    void keysGoThroughKdesShortcutService();

private:
    // Starts the client in the session and waits for its window.
    void StartClient(const QStringList& extraEnvironment = {});
    // Lines the stand-in shortcut service has written so far.
    QStringList ServiceCalls();
    bool PressThroughService(const QString& action);

    std::unique_ptr<e2e::WaylandSession> m_session;
    std::unique_ptr<QProcess> m_service;
    QString m_serviceOutput;
    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<e2e::Client> m_client;
    e2e::WindowId m_window = 0;
};

void tst_E2eWayland::init()
{
    m_session = std::make_unique<e2e::WaylandSession>();
    QVERIFY2(m_session->Failure().isEmpty(), qPrintable(m_session->Failure()));
    // The X tools look at XWayland, as the client does.
    qputenv("DISPLAY", m_session->XDisplay().toUtf8());
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
}

void tst_E2eWayland::cleanup()
{
    m_client.reset();
    m_service.reset();
    m_demo.reset();
    m_session.reset();
    m_serviceOutput.clear();
}

void tst_E2eWayland::StartClient(const QStringList& extraEnvironment)
{
    m_client = std::make_unique<e2e::Client>(m_demo->ClientEnvironment() +
                                             m_session->ClientEnvironment() + extraEnvironment);
    m_window = m_client->MainWindow(60000);
    QVERIFY2(m_window != 0,
             qPrintable(QStringLiteral("no window; the client said:\n") + m_client->Log()));
}

QStringList tst_E2eWayland::ServiceCalls()
{
    m_serviceOutput += QString::fromUtf8(m_service->readAllStandardOutput());
    return m_serviceOutput.split(u'\n', Qt::SkipEmptyParts);
}

bool tst_E2eWayland::PressThroughService(const QString& action)
{
    QDBusConnection bus =
        QDBusConnection::connectToBus(m_session->BusAddress(), QStringLiteral("vesk-test"));
    QDBusMessage press = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/vesk"),
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("press"));
    press << action;
    return bus.call(press).type() == QDBusMessage::ReplyMessage;
}

void tst_E2eWayland::lobbyShowsThroughXWayland()
{
    StartClient();
    QTRY_COMPARE(e2e::WindowGeometry(m_window).size(), QSize(1024, 700));

    // The lobby's skin is drawn and the landing page shows in it.
    QTRY_VERIFY_WITH_TIMEOUT(
        e2e::ChangedLobbyPixels(e2e::WindowScreenshot(m_window), {}, QRect(40, 300, 200, 300)) == 0,
        30000);
    QTRY_VERIFY_WITH_TIMEOUT(e2e::ChangedLobbyPixels(e2e::WindowScreenshot(m_window), {}) > 1000,
                             30000);

    // The session bus has no shortcut service: the log says once that the keys need the focus.
    QTRY_VERIFY(m_client->Log().contains(kFocusOnlyWarning));
    QCOMPARE(m_client->Log().count(kFocusOnlyWarning), 1);
}

// The compositor runs without input devices, where XWayland cannot take XTEST's clicks: the
// client opens the game page as the landing page instead of a click on a server's card.
void tst_E2eWayland::gamePlaysThroughXWayland()
{
    StartClient({QStringLiteral("VESK_LANDING_PAGE_URL=") +
                 m_demo->Url(QStringLiteral("/game.php?serverid=S12&uid=5"))});
    QTRY_VERIFY_WITH_TIMEOUT(e2e::WindowGeometry(m_window).width() > 1024, 30000);
    QRect stage;
    QTRY_VERIFY_WITH_TIMEOUT(
        (stage = e2e::StageOnScreen(e2e::WindowScreenshot(m_window),
                                    QRect(QPoint(0, 0), e2e::WindowGeometry(m_window).size())))
                .width() >= 600,
        60000);
    QVERIFY(std::abs(double(stage.width()) / stage.height() - e2e::kStageAspect) < 0.03);
}

void tst_E2eWayland::keysGoThroughKdesShortcutService()
{
    // The stand-in service, where another program holds F5.
    m_service = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session->BusAddress());
    m_service->setProcessEnvironment(environment);
    m_service->start(QStringLiteral(VESK_FAKE_SHORTCUT_SERVICE), {QStringLiteral("--taken"), kF5});
    QTRY_VERIFY(ServiceCalls().contains(QStringLiteral("ready")));

    StartClient();
    // F9 and F5 are asked for in the lobby; F8, the game's screenshot, is not.
    QTRY_VERIFY(ServiceCalls().contains(
        QStringLiteral("setShortcut vesk/hide-restore %1 flags 6").arg(kF9)));
    QTRY_VERIFY(
        ServiceCalls().contains(QStringLiteral("setShortcut vesk/refresh %1 flags 6").arg(kF5)));
    QVERIFY(!ServiceCalls().join(u'\n').contains(kF8));
    QTRY_VERIFY(m_client->Log().contains(QStringLiteral("refused the key of \"refresh\"")));
    QVERIFY(!m_client->Log().contains(kFocusOnlyWarning));

    // The service's F9 hides the window and shows it again, wherever the focus is.
    QVERIFY(PressThroughService(QStringLiteral("hide-restore")));
    QTRY_VERIFY(e2e::VisibleWindows(m_client->Pid(), kTitle).isEmpty());
    QVERIFY(PressThroughService(QStringLiteral("hide-restore")));
    QTRY_COMPARE(e2e::VisibleWindows(m_client->Pid(), kTitle).size(), 1);

    // The client takes its keys back when it ends.
    m_client.reset();
    QTRY_VERIFY(ServiceCalls().contains(QStringLiteral("unregister vesk/hide-restore")));
    m_service->terminate();
    QVERIFY(m_service->waitForFinished(10000));
}

QTEST_GUILESS_MAIN(tst_E2eWayland)
#include "tst_e2e_wayland.moc"

// Desktops whose panels show StatusNotifier items (KDE Plasma, GNOME with its AppIndicator
// extension, XFCE's plugin) get the client's icon there: with its tip, activated to hide and
// show the window as a double click on a tray icon does, and with the client's menu. The panel
// is a watcher and host of the test's own on a private session bus.
#include "lobbysession.h"
#include "privatesessionbus.h"
#include "statusnotifierwatcher.h"

#include <QTest>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");
const QString kTip = QStringLiteral("Orvane");

} // namespace

class tst_E2eStatusNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theIconLivesInThePanelAndTogglesTheWindow();

private:
    std::unique_ptr<e2e::PrivateSessionBus> m_bus;
    std::unique_ptr<e2e::StatusNotifierWatcher> m_panel;
    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eStatusNotifier::init()
{
    m_bus = std::make_unique<e2e::PrivateSessionBus>();
    QVERIFY2(!m_bus->Address().isEmpty(), "dbus-daemon did not start");
    m_panel = std::make_unique<e2e::StatusNotifierWatcher>(m_bus->Address());
    QVERIFY2(m_panel->Failure().isEmpty(), qPrintable(m_panel->Failure()));
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start({m_bus->Environment()});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_E2eStatusNotifier::cleanup()
{
    m_lobby.reset();
    m_panel.reset();
    m_bus.reset();
}

void tst_E2eStatusNotifier::theIconLivesInThePanelAndTogglesTheWindow()
{
    const qint64 pid = m_lobby->client->Pid();
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->RegisteredStatusNotifierItems().size(), 1, 30000);
    QCOMPARE(m_panel->ItemToolTip().section(u'\n', 0, 0), kTip);
    // The panel holds the icon; no second one docks in an old-style tray.
    QCOMPARE(e2e::TrayIcon(pid), e2e::WindowId(0));

    QVERIFY(m_panel->CallItem(QStringLiteral("Activate"), QPoint(5, 5)));
    QTRY_VERIFY(e2e::VisibleWindows(pid, kTitle).isEmpty());
    QVERIFY(m_panel->CallItem(QStringLiteral("Activate"), QPoint(5, 5)));
    QTRY_COMPARE(e2e::VisibleWindows(pid, kTitle), QList<e2e::WindowId>{m_lobby->window});
    QTRY_COMPARE(e2e::ActiveWindow(), m_lobby->window);

    // The menu opens where the player clicked the panel.
    const QPoint panel(e2e::ScreenSize().width() - 40, e2e::ScreenSize().height() - 10);
    QVERIFY(e2e::Xdotool({QStringLiteral("mousemove"), QString::number(panel.x()),
                          QString::number(panel.y())}));
    QVERIFY(m_panel->CallItem(QStringLiteral("ContextMenu"), panel));
    const QRect menu = e2e::WaitForMenu(pid, m_lobby->window);
    QVERIFY2(menu.isValid(), "no menu opened");
    QVERIFY2(menu.adjusted(-2, -2, 2, 2).contains(panel) ||
                 (menu.bottom() <= panel.y() + 2 && menu.right() <= panel.x() + 2),
             "the menu is away from the click");
}

QTEST_MAIN(tst_E2eStatusNotifier)
#include "tst_e2e_statusnotifier.moc"

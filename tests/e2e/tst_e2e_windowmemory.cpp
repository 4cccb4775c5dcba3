#include "lobbysession.h"

#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// What the clients wrote down of the game window so far.
struct Remembered {
    QRect geometry;
    bool maximised = false;
};

Remembered RememberedWindow()
{
    const QSettings settings(e2e::PlayerSettingsFile(), QSettings::IniFormat);
    return {settings.value(QStringLiteral("gameWindow/geometry")).toRect(),
            settings.value(QStringLiteral("gameWindow/maximised")).toBool()};
}

// The middle of the maximise/restore part of the caption's window-button strip.
QPoint MaximiseButton(const QRect& window)
{
    return window.topLeft() + QPoint(window.width() - 86 + 28 + 14, 14);
}

} // namespace

class tst_E2eWindowMemory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gameWindowComesBackWhereThePlayerLeftIt();

private:
    void StartClient();

    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eWindowMemory::init()
{
    QFile::remove(e2e::PlayerSettingsFile());
    StartClient();
}

void tst_E2eWindowMemory::cleanup()
{
    m_lobby.reset();
}

void tst_E2eWindowMemory::StartClient()
{
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_E2eWindowMemory::gameWindowComesBackWhereThePlayerLeftIt()
{
    // With nothing remembered, the game window maximises.
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    const QRect screen(QPoint(0, 0), e2e::ScreenSize());
    QVERIFY(e2e::ClickAt(MaximiseButton(screen)));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::WindowGeometry(m_lobby->window) != screen, 20000);

    // Moved and resized by the desktop, as a window manager's own keys would.
    const QRect placed(120, 90, 1100, 700);
    const QString id = QString::number(m_lobby->window);
    QVERIFY(e2e::Xdotool({QStringLiteral("windowsize"), id, QString::number(placed.width()),
                          QString::number(placed.height()), QStringLiteral("windowmove"), id,
                          QString::number(placed.x()), QString::number(placed.y())}));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(m_lobby->window), placed, 20000);
    QTRY_COMPARE(RememberedWindow().geometry, placed);
    QCOMPARE(RememberedWindow().maximised, false);

    // Ended by the desktop (SIGTERM) and started again: the game window is where it was.
    m_lobby.reset();
    StartClient();
    QVERIFY(e2e::ChooseServer(m_lobby->demo, m_lobby->origin, QStringLiteral("S12")));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(m_lobby->window), placed, 20000);

    // Maximised with the caption's button, it comes back maximised, and restoring it
    // returns it to where it was before.
    QVERIFY(e2e::ClickAt(MaximiseButton(placed)));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(m_lobby->window), screen, 20000);
    QTRY_VERIFY(RememberedWindow().maximised);
    m_lobby.reset();
    StartClient();
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    QVERIFY(e2e::ClickAt(MaximiseButton(screen)));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(m_lobby->window), placed, 20000);
}

QTEST_GUILESS_MAIN(tst_E2eWindowMemory)
#include "tst_e2e_windowmemory.moc"

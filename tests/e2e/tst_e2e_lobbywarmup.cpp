// While the lobby shows, the client compiles the Flash emulator for the game the player is
// about to choose, in a script world of its own: the lobby's page sees nothing of it, nothing
// of a game runs there, the game chosen from it plays, and the game page holds no second copy.
#include "devtoolspage.h"
#include "gamestage.h"
#include "lobbysession.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

namespace {

using namespace e2e;

// The emulator's modules beside the client, where it serves them from.
int EmulatorModuleCount()
{
    return int(QDir(QFileInfo(QStringLiteral(VESK_BINARY)).dir().filePath(QStringLiteral("ruffle")))
                   .entryList({QStringLiteral("*.wasm")}, QDir::Files)
                   .size());
}

// How many compiled modules the client's worlds of the page hold; nothing when a world did
// not answer.
std::optional<int> ModulesHeld(DevToolsPage& page)
{
    const std::optional<QList<QJsonValue>> held = page.EvaluateInClientWorlds(QStringLiteral(
        "(window.emulatorModules || []).filter(m => m instanceof WebAssembly.Module).length"));
    if (!held || held->isEmpty())
        return std::nullopt;
    int count = 0;
    for (const QJsonValue& value : *held)
        count += value.toInt();
    return count;
}

} // namespace

class tst_E2eLobbyWarmup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theLobbyPreparesTheEmulatorUnseen();

private:
    quint16 m_devToolsPort = 0;
};

void tst_E2eLobbyWarmup::init()
{
    QVERIFY(QDir(ProfileFolder()).removeRecursively());
    m_devToolsPort = DevToolsPage::FreePort();
    QVERIFY(m_devToolsPort != 0);
}

void tst_E2eLobbyWarmup::theLobbyPreparesTheEmulatorUnseen()
{
    const int modules = EmulatorModuleCount();
    QVERIFY(modules > 0);
    LobbySession session;
    const QString started = session.Start({DevToolsPage::Environment(m_devToolsPort)});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    DevToolsPage lobby(m_devToolsPort, QStringLiteral("/lander/"));
    QVERIFY(lobby.IsAttached());

    // Compiling takes long on a busy machine. Polled without QTRY, whose failure would wait
    // twice as long again.
    (void)QTest::qWaitFor([&] { return ModulesHeld(lobby) == modules; }, 60000);
    QCOMPARE(ModulesHeld(lobby), std::optional<int>(modules));
    // The page's own world has nothing new, no player of the emulator exists and no movie
    // was asked for.
    QCOMPARE(lobby.Evaluate(QStringLiteral("typeof emulatorModules")),
             std::optional<QJsonValue>(QStringLiteral("undefined")));
    QCOMPARE(lobby.Evaluate(QStringLiteral(
                 "document.querySelectorAll('ruffle-player, ruffle-object, ruffle-embed').length")),
             std::optional<QJsonValue>(0));
    QCOMPARE(session.demo.Requests().filter(QStringLiteral(".swf")), QStringList());

    QVERIFY(EnterServer(session.demo, session.window, session.origin, QStringLiteral("S12")));
    const QRect stage = WaitForStage(WindowGeometry(session.window), 600);
    QVERIFY2(stage.width() >= 600, "the game is not on screen");
    QVERIFY(Animates(stage));
    DevToolsPage game(m_devToolsPort, QStringLiteral("game.php"));
    QVERIFY(game.IsAttached());
    QCOMPARE(ModulesHeld(game), std::optional<int>(0));
}

QTEST_MAIN(tst_E2eLobbyWarmup)
#include "tst_e2e_lobbywarmup.moc"

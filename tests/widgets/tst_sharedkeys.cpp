/*
 * Tests the one holder of the hotkeys together with the clients joined to it over a real local
 * socket. Keys are pressed by calling the holder's OnKey, and a spy on each link collects what
 * that client was told. Reports and commands pass through the event loop while OnKey is a direct
 * call, so several tests press a key again and again until the reports have taken effect. init
 * gives every test a fresh runtime directory, and that has to be in place before a holder or a
 * client asks for the lock or socket path.
 */
#include "platform/keyholder.h"
#include "platform/keyholderlink.h"
#include "platform/playersettings.h"
#include "platform/sharedkeys.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QDateTime>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::KeyCommand;

namespace {

// Unpacks the first argument of each recorded signal, in the order of arrival. It serves the
// links' commandReceived as well as the holder's ownCommand.
QList<KeyCommand> Commands(const QSignalSpy& spy)
{
    QList<KeyCommand> commands;
    for (const QList<QVariant>& arguments : spy)
        commands << arguments.first().value<KeyCommand>();
    return commands;
}

// The kind is checked along with the key, as a Hide, Show or Keys command is not a key press
// whatever its key field holds.
bool IsKey(const KeyCommand& command, platform::HotkeyId key)
{
    return command.kind == KeyCommand::Kind::Key && command.key == key;
}

// A client joined to the holder, as another process would be.
struct Member {
    // The spy is attached before Connect, so commands sent right on joining are recorded. link has
    // to stay declared before commands, which is built from its address.
    explicit Member(const QString& socketPath) : commands(&link, &platform::KeyHolderLink::commandReceived)
    {
        QSignalSpy connected(&link, &platform::KeyHolderLink::connected);
        link.Connect(socketPath);
        // The signal may already have come during Connect; waiting then would look for a second
        // one and run out after 5 seconds.
        ok = connected.count() == 1 || connected.wait(5000);
    }
    void Report(platform::ClientReport::Kind kind, qint64 at = 0) { link.Send({kind, at}); }

    platform::KeyHolderLink link;
    QSignalSpy commands;
    bool ok = false;
};

} // namespace

// The holder of the keys and the clients that share them, over the real socket; the keys are
// pressed by reporting what the grab reports, as the test's display has none.
class tst_SharedKeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void keysGoToTheWindowActiveLastAndTheBossKeyToAll();
    void aMisbehavingClientIsDropped();
    void aMisbehavingHolderIsLeft();
    void anotherClientTakesTheKeysOver();
    void aChangeOfKeysReachesEveryClient();

private:
    std::unique_ptr<platform::KeyHolder> MakeHolder();

    std::unique_ptr<QTemporaryDir> m_runtime;
};

void tst_SharedKeys::init()
{
    qRegisterMetaType<KeyCommand>();
    // Replaces the previous test's directory, so no lock or socket from it is met again.
    m_runtime = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toUtf8());
}

// Gives null when the lock is already held, as tryLock(0) does not wait. The lock moves into the
// holder and is held for as long as the holder keeps it.
std::unique_ptr<platform::KeyHolder> tst_SharedKeys::MakeHolder()
{
    auto lock = std::make_unique<QLockFile>(platform::SharedKeys::LockPath());
    if (!lock->tryLock(0))
        return nullptr;
    return std::make_unique<platform::KeyHolder>(
        std::move(lock), platform::SharedKeys::SocketPath(), platform::DefaultHotkeys());
}

void tst_SharedKeys::keysGoToTheWindowActiveLastAndTheBossKeyToAll()
{
    using Kind = platform::ClientReport::Kind;
    const std::unique_ptr<platform::KeyHolder> holder = MakeHolder();
    QVERIFY(holder);
    QSignalSpy own(holder.get(), &platform::KeyHolder::ownCommand);
    // The earliest of the three times, so the clients' 200 and 300 both win over the holder's own
    // window.
    holder->SetOwnState({.shown = true, .activatedAt = 100});
    // On the heap, so that this client can end in the middle of the test.
    auto ending = std::make_unique<Member>(platform::SharedKeys::SocketPath());
    Member& first = *ending;
    Member second(platform::SharedKeys::SocketPath());
    QVERIFY(first.ok && second.ok);
    first.Report(Kind::Shown);
    second.Report(Kind::Hidden);
    second.Report(Kind::Activated, 200);
    // The reports are in once F5 reaches the second client.
    QTRY_VERIFY([&] {
        // Pressed anew on each try: until the report of 200 is in, another window counts as the
        // last active and gets the key.
        holder->OnKey(platform::HotkeyId::Refresh);
        return second.commands.wait(200);
    }());
    QVERIFY(IsKey(Commands(second.commands).last(), platform::HotkeyId::Refresh));

    // The first becomes active: its key now, and F8 with it.
    first.Report(Kind::Activated, 300);
    QTRY_VERIFY([&] {
        holder->OnKey(platform::HotkeyId::Screenshot);
        return first.commands.wait(200);
    }());
    QVERIFY(IsKey(Commands(first.commands).last(), platform::HotkeyId::Screenshot));

    // Two of three are shown: all hide; then all are hidden, and all show.
    for (const KeyCommand::Kind move : {KeyCommand::Kind::Hide, KeyCommand::Kind::Show}) {
        // Drops what the repeated presses above left, so the counts below belong to this one key.
        first.commands.clear();
        second.commands.clear();
        own.clear();
        // Pressed once, not retried, because a second press would turn the hiding back into
        // showing.
        holder->OnKey(platform::HotkeyId::Hide);
        // Only the holder's own state is updated by hand. The clients report nothing back, so the
        // second round also needs the holder to count those it told to hide as hidden.
        holder->SetOwnState({.shown = move == KeyCommand::Kind::Show, .activatedAt = 100});
        QTRY_COMPARE(first.commands.count(), 1);
        QTRY_COMPARE(second.commands.count(), 1);
        QCOMPARE(own.count(), 1);
        for (const QSignalSpy* spy : {&first.commands, &second.commands, &own})
            QVERIFY(Commands(*spy).first().kind == move);
    }

    // The active one ends: its keys go back to the window active before it.
    ending.reset();
    // The name first refers to the client just destroyed and must not be used from here on.
    QTRY_VERIFY([&] {
        // Cleared on each try, so the command examined is the answer to this press and not an
        // earlier one.
        second.commands.clear();
        holder->OnKey(platform::HotkeyId::Refresh);
        return second.commands.wait(200) && IsKey(Commands(second.commands).last(), platform::HotkeyId::Refresh);
    }());
}

void tst_SharedKeys::aMisbehavingClientIsDropped()
{
    const std::unique_ptr<platform::KeyHolder> holder = MakeHolder();
    QVERIFY(holder);
    Member good(platform::SharedKeys::SocketPath());
    QVERIFY(good.ok);
    // Two lines that are no report, a flood with no line end, and a line of 65 characters.
    for (const QByteArray& sent : {QByteArray("hello there\n"), QByteArray("hide\n"),
                                   QByteArray(100000, 'x'), QByteArray(65, 'a') + '\n'}) {
        QLocalSocket bad;
        bad.connectToServer(platform::SharedKeys::SocketPath());
        QVERIFY(bad.waitForConnected(5000));
        bad.write(sent);
        // The holder lives in this same process, so the wait has to run the event loop for it to
        // read the bytes and hang up.
        QTRY_COMPARE_WITH_TIMEOUT(bad.state(), QLocalSocket::UnconnectedState, 5000);
    }
    // The others are kept, and served.
    good.Report(platform::ClientReport::Kind::Activated, QDateTime::currentMSecsSinceEpoch());
    QTRY_VERIFY([&] {
        holder->OnKey(platform::HotkeyId::Refresh);
        return good.commands.wait(200);
    }());
}

void tst_SharedKeys::aMisbehavingHolderIsLeft()
{
    // An unacceptable key command, and then a flood with no line end.
    for (const QByteArray& sent : {QByteArray("key F9\n"), QByteArray(100000, 'k')}) {
        QLocalServer server;
        QVERIFY(server.listen(m_runtime->filePath(QStringLiteral("rogue"))));
        platform::KeyHolderLink link;
        QSignalSpy lost(&link, &platform::KeyHolderLink::lost);
        QSignalSpy commands(&link, &platform::KeyHolderLink::commandReceived);
        link.Connect(server.fullServerName());
        QVERIFY(server.waitForNewConnection(5000));
        QLocalSocket* rogue = server.nextPendingConnection();
        rogue->write("show\n" + sent);
        QVERIFY(lost.wait(5000));
        QCOMPARE(lost.count(), 1);
        // Nothing is passed on, not even for the "show" line sent ahead of the bad bytes.
        QCOMPARE(commands.count(), 0);
    }
}

void tst_SharedKeys::anotherClientTakesTheKeysOver()
{
    // Declared before the clients, so the settings they were started with are destroyed after
    // them.
    std::vector<std::unique_ptr<PlayerSettings>> settings;
    std::vector<std::unique_ptr<platform::SharedKeys>> clients;
    for (int i = 0; i < 3; ++i) {
        settings.push_back(std::make_unique<PlayerSettings>(
            m_runtime->filePath(QStringLiteral("settings%1.conf").arg(i))));
        clients.push_back(std::make_unique<platform::SharedKeys>());
        // Started one after another, so the first finds the keys free and becomes the holder.
        clients.back()->Start(*settings.back());
    }
    const auto holders = [&] {
        return std::count_if(clients.begin(), clients.end(),
                             [](const auto& client) { return client->HoldsKeys(); });
    };
    QVERIFY(clients.front()->HoldsKeys());
    QCOMPARE(holders(), 1);
    clients.front()->Stop();
    // Either of the other two may win, so the number of holders is checked and not which one it
    // is.
    QTRY_COMPARE_WITH_TIMEOUT(holders(), 1, 5000);
    // No second holder comes up while the others look again.
    QTest::qWait(1000);
    QCOMPARE(holders(), 1);
    QVERIFY(!clients.front()->HoldsKeys());
}

// A change made in a joined client reaches the holder, which tells every client, itself
// included; a client that joins later is told the keys in effect first.
void tst_SharedKeys::aChangeOfKeysReachesEveryClient()
{
    const std::unique_ptr<platform::KeyHolder> holder = MakeHolder();
    QVERIFY(holder);
    QSignalSpy own(holder.get(), &platform::KeyHolder::ownCommand);
    Member first(platform::SharedKeys::SocketPath());
    Member second(platform::SharedKeys::SocketPath());
    QVERIFY(first.ok && second.ok);
    // Gives nothing unless the latest command is a Keys command, so the comparisons below keep
    // waiting until one arrives.
    const auto keysOf = [](const QSignalSpy& spy) {
        const QList<KeyCommand> commands = Commands(spy);
        return !commands.isEmpty() && commands.last().kind == KeyCommand::Kind::Keys
                   ? std::optional(commands.last().keys)
                   : std::nullopt;
    };
    // Also makes sure that this client has been told the old keys before it sends new ones.
    QTRY_COMPARE(keysOf(first.commands), std::optional(platform::DefaultHotkeys()));

    platform::HotkeyChoice chosen = platform::DefaultHotkeys();
    platform::SetKeyOf(chosen, platform::HotkeyId::Hide, *platform::ParseChord(u"Ctrl+F12"));
    first.link.Send({.kind = platform::ClientReport::Kind::Keys, .keys = chosen});
    QTRY_COMPARE(keysOf(own), std::optional(chosen));
    QTRY_COMPARE(keysOf(first.commands), std::optional(chosen));
    QTRY_COMPARE(keysOf(second.commands), std::optional(chosen));

    Member later(platform::SharedKeys::SocketPath());
    QVERIFY(later.ok);
    QTRY_COMPARE(keysOf(later.commands), std::optional(chosen));
}

QTEST_MAIN(tst_SharedKeys)
#include "tst_sharedkeys.moc"

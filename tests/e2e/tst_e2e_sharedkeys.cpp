// F5, F8 and F9 are grabbed once per display: with several clients running, the first holds
// them and hands each press to the client it belongs to.
#include "e2eharness.h"
#include "lobbysession.h"
#include "platform/sharedkeyprotocol.h"
#include "platform/sharedkeys.h"
#include "skin/menuex.h"

#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");
const QString kMutedLine = QStringLiteral("page sound muted");
const QString kHolderLine = QStringLiteral("This client holds the system-wide keys");
const QString kSecondLanding = QStringLiteral("/lander/wex?client=second");

// A client of another account beside the session's, its lobby on a landing address of its
// own so that the platform tells the two clients' requests apart.
std::unique_ptr<e2e::Client> StartSecondClient(const DemoPlatform& demo)
{
    return std::make_unique<e2e::Client>(
        demo.ClientEnvironment() +
            QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") + demo.Url(kSecondLanding)},
        QStringList{QStringLiteral("--account=second")});
}

bool Shown(e2e::Client& client)
{
    return e2e::VisibleWindows(client.Pid(), kTitle).size() == 1;
}

bool Hidden(e2e::Client& client)
{
    return e2e::VisibleWindows(client.Pid(), kTitle).isEmpty();
}

// Connections of the test's own to the key holder's socket.
class Connections {
public:
    void Open(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_sockets.push_back(std::make_unique<QLocalSocket>());
            m_sockets.back()->connectToServer(platform::SharedKeys::SocketPath());
        }
    }
    int InState(QLocalSocket::LocalSocketState state) const
    {
        return int(std::count_if(m_sockets.begin(), m_sockets.end(),
                                 [state](const auto& socket) { return socket->state() == state; }));
    }

private:
    std::vector<std::unique_ptr<QLocalSocket>> m_sockets;
};

// The soft and hard limits of open files the process runs with, as the system says.
QStringList OpenFileLimits(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(QStringLiteral("^Max open files +(\\S+) +(\\S+)"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(limits.readAll()));
    return match.hasMatch() ? QStringList{match.captured(1), match.captured(2)} : QStringList();
}

// The key holder's next command to the peer, within the time.
std::optional<platform::KeyCommand> NextCommand(QLocalSocket& peer)
{
    if (!QTest::qWaitFor([&] { return peer.canReadLine(); }, 10000))
        return std::nullopt;
    return platform::ParseCommand(peer.readLine());
}

} // namespace

class tst_E2eSharedKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bossKeyHidesAndShowsEveryClient();
    void refreshGoesToTheWindowActiveLast();
    void anotherClientTakesTheKeysOver_data();
    void anotherClientTakesTheKeysOver();
    void floodOfSilentConnectionsIsBounded();
    void clientsMayOpenAsManyFilesAsTheSystemLets();

private:
    // Activates the window and presses F5 until the platform sees the landing page at
    // address again (a reload made while the page still loads merges into that load). Empty
    // when it did and the other landing page was not asked for meanwhile, else what went wrong.
    QString RefreshReaches(e2e::WindowId window, const QString& address, const QString& other);

    std::unique_ptr<e2e::LobbySession> m_lobby;
    std::unique_ptr<e2e::Client> m_second;
    e2e::WindowId m_secondWindow = 0;
};

// The clients start with the common soft limit of open files, below the hard one.
void tst_E2eSharedKeys::initTestCase()
{
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = std::min<rlim_t>(1024, limit.rlim_max);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
}

void tst_E2eSharedKeys::init()
{
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->client->Log().contains(kHolderLine), 10000);
    m_second = StartSecondClient(m_lobby->demo);
    m_secondWindow = m_second->MainWindow();
    QVERIFY(m_secondWindow != 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_lobby->demo.CountRequests(QStringLiteral("GET ") + kSecondLanding),
                              1, 30000);
}

void tst_E2eSharedKeys::cleanup()
{
    m_second.reset();
    m_lobby.reset();
}

void tst_E2eSharedKeys::bossKeyHidesAndShowsEveryClient()
{
    e2e::Client& first = *m_lobby->client;
    QVERIFY(!m_second->Log().contains(kHolderLine));
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(e2e::PressKey(QStringLiteral("F9")));
        QTRY_VERIFY(Hidden(first) && Hidden(*m_second));
        // The second hid as its own F9 hides: silent while away.
        QTRY_COMPARE_WITH_TIMEOUT(m_second->Log().count(kMutedLine), round, 10000);
        QVERIFY(e2e::PressKey(QStringLiteral("F9")));
        QTRY_VERIFY(Shown(first) && Shown(*m_second));
    }

    // One hidden by its own tray menu, one shown: F9 hides the shown one, and then shows both.
    const QRect menu = e2e::OpenTrayMenu(m_second->Pid(), m_secondWindow);
    QVERIFY(menu.isValid());
    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_HIDE_RESTORE)));
    QTRY_VERIFY(Hidden(*m_second));
    QVERIFY(Shown(first));
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(Hidden(first) && Hidden(*m_second));
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(Shown(first) && Shown(*m_second));
}

QString tst_E2eSharedKeys::RefreshReaches(e2e::WindowId window, const QString& address,
                                          const QString& other)
{
    if (!e2e::Xdotool({QStringLiteral("windowactivate"), QString::number(window)}) ||
        !QTest::qWaitFor([&] { return e2e::ActiveWindow() == window; }, 10000))
        return QStringLiteral("window %1 did not become active").arg(window);
    const DemoPlatform& demo = m_lobby->demo;
    const QString request = QStringLiteral("GET ") + address;
    const int before = demo.CountRequests(request);
    const int otherBefore = demo.CountRequests(QStringLiteral("GET ") + other);
    for (int press = 0; press < 5 && demo.CountRequests(request) == before; ++press) {
        if (!e2e::PressKey(QStringLiteral("F5")))
            return QStringLiteral("F5 could not be pressed");
        (void)QTest::qWaitFor([&] { return demo.CountRequests(request) > before; }, 3000);
    }
    if (demo.CountRequests(request) > before &&
        demo.CountRequests(QStringLiteral("GET ") + other) == otherBefore)
        return {};
    const auto linesWith = [](const QString& log, const QString& part) {
        return log.split(u'\n').filter(part).join(u'\n');
    };
    return QStringLiteral("%1 asked for %2 times, %3 %4 times more; active window %5 of %6.\n"
                          "The holder:\n%7\nThe second:\n%8")
        .arg(address)
        .arg(demo.CountRequests(request) - before)
        .arg(other)
        .arg(demo.CountRequests(QStringLiteral("GET ") + other) - otherBefore)
        .arg(e2e::ActiveWindow())
        .arg(window)
        .arg(linesWith(m_lobby->client->Log(), QStringLiteral("goes to client")),
             linesWith(m_second->Log(), QStringLiteral("became active")));
}

void tst_E2eSharedKeys::refreshGoesToTheWindowActiveLast()
{
    const QString firstLanding = QStringLiteral("/lander/wex");
    // The second, which does not hold the keys, and the holder, and the second again.
    for (const auto& [window, landing, other] :
         {std::tuple{m_secondWindow, kSecondLanding, firstLanding},
          std::tuple{m_lobby->window, firstLanding, kSecondLanding},
          std::tuple{m_secondWindow, kSecondLanding, firstLanding}}) {
        const QString failure = RefreshReaches(window, landing, other);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

void tst_E2eSharedKeys::anotherClientTakesTheKeysOver_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("holder ends") << int(SIGTERM);
    QTest::newRow("holder is killed") << int(SIGKILL);
}

void tst_E2eSharedKeys::anotherClientTakesTheKeysOver()
{
    QFETCH(int, signal);
    QProcess& holder = m_lobby->client->Process();
    ::kill(static_cast<pid_t>(holder.processId()), signal);
    QTRY_COMPARE_WITH_TIMEOUT(holder.state(), QProcess::NotRunning, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_second->Log().contains(kHolderLine), 5000);

    // F9 answers as soon as the keys are grabbed again, a moment after the lock is taken.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!e2e::PressKey(QStringLiteral("F9")))
                return false;
            return QTest::qWaitFor([&] { return Hidden(*m_second); }, 1000);
        },
        10000));
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(Shown(*m_second));
}

// Idle connections cost the holder nothing lasting: it keeps only a few at a time, drops the
// silent ones, and its keys, its joined client and a peer that reports keep working.
void tst_E2eSharedKeys::floodOfSilentConnectionsIsBounded()
{
    // The holder keeps 32 peers; the second client is one of them.
    constexpr int kFlood = 300;
    constexpr int kKeptAtMost = 31;
    Connections flood;
    flood.Open(kFlood);
    QTRY_VERIFY_WITH_TIMEOUT(flood.InState(QLocalSocket::ConnectingState) == 0 &&
                                 flood.InState(QLocalSocket::ConnectedState) <= kKeptAtMost,
                             20000);
    QVERIFY(flood.InState(QLocalSocket::UnconnectedState) >= kFlood - kKeptAtMost);

    // While the silent ones hold their places, F9 reaches both clients.
    e2e::Client& first = *m_lobby->client;
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(Hidden(first) && Hidden(*m_second));
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(Shown(first) && Shown(*m_second));

    QTRY_COMPARE_WITH_TIMEOUT(flood.InState(QLocalSocket::ConnectedState), 0, 20000);

    // A peer that reports is kept past the silent ones' time and is handed the boss key.
    QLocalSocket peer;
    peer.connectToServer(platform::SharedKeys::SocketPath());
    QVERIFY(peer.waitForConnected(10000));
    peer.write(platform::FormatReport({platform::ClientReport::Kind::Shown}));
    // A client that joins is told the keys in effect first.
    const std::optional<platform::KeyCommand> keys = NextCommand(peer);
    QVERIFY(keys && keys->kind == platform::KeyCommand::Kind::Keys &&
            keys->keys == platform::DefaultHotkeys());
    Connections silent;
    silent.Open(1);
    QTRY_COMPARE_WITH_TIMEOUT(silent.InState(QLocalSocket::UnconnectedState), 1, 20000);
    QCOMPARE(peer.state(), QLocalSocket::ConnectedState);
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    const std::optional<platform::KeyCommand> hide = NextCommand(peer);
    QVERIFY(hide && hide->kind == platform::KeyCommand::Kind::Hide);
    QTRY_VERIFY(Hidden(first) && Hidden(*m_second));
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    const std::optional<platform::KeyCommand> show = NextCommand(peer);
    QVERIFY(show && show->kind == platform::KeyCommand::Kind::Show);
    QTRY_VERIFY(Shown(first) && Shown(*m_second));
    QVERIFY(!first.Log().contains(QStringLiteral("Too many open files")));
}

void tst_E2eSharedKeys::clientsMayOpenAsManyFilesAsTheSystemLets()
{
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const QString hard = limit.rlim_max == RLIM_INFINITY ? QStringLiteral("unlimited")
                                                         : QString::number(limit.rlim_max);
    QCOMPARE(OpenFileLimits(m_lobby->client->Pid()), QStringList({hard, hard}));
    QCOMPARE(OpenFileLimits(m_second->Pid()), QStringList({hard, hard}));
}

QTEST_GUILESS_MAIN(tst_E2eSharedKeys)
#include "tst_e2e_sharedkeys.moc"

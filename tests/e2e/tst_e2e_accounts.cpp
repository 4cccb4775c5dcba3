#include "demoplatform.h"
#include "e2eharness.h"
#include "skin/menuex.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");
// On the demo landing page, inside the browser area: the login box's account field.
const QPoint kAccountField(125, 97);

QString TitleOf(const QString& account)
{
    return kTitle + QStringLiteral(" - ") + account;
}

// The pixels of the light orange text that explains a refused name, in its place below the
// name field.
int ProblemTextPixels(e2e::WindowId dialog)
{
    const QRect area(e2e::WindowGeometry(dialog).topLeft() + QPoint(11, 74), QSize(251, 34));
    return e2e::ProblemTextPixels(e2e::Screenshot().copy(area));
}

// The client's dialogs that ask for an account. Filtered here, as a search by a title that is
// not ASCII matches any window.
QList<e2e::WindowId> AccountDialogs(qint64 pid)
{
    QList<e2e::WindowId> windows = e2e::VisibleWindows(pid);
    windows.removeIf([](e2e::WindowId window) {
        return e2e::WindowTitle(window) != QStringLiteral("新开账号");
    });
    return windows;
}

QStringList AccountArguments(const QString& account)
{
    return {QStringLiteral("--account=") + account};
}

} // namespace

// Several accounts side by side, each with its own login, and one client per account.
class tst_E2eAccounts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoAccountsKeepTheirOwnLogins();
    void startingARunningAccountBringsItForward();
    void newAccountFromTheMenu();
    void leavingAGameRestartsTheSameAccount();
    void aGameEndedBySignalStartsNothingAgain();

private:
    // A client of the account, once its window is on screen with the lobby in it.
    std::unique_ptr<e2e::Client> StartAccount(const QString& account, e2e::WindowId* window);
    // Logs the client's window in as player through the landing page's login box.
    void LogIn(e2e::WindowId window, const QString& player);
    int Greetings(const QString& player) const;
    // Ends the client through its tray menu's exit.
    void Quit(e2e::Client& client, e2e::WindowId window);
    // Ends the client as a desktop that logs out does, and sees it end cleanly.
    void EndBySignal(e2e::Client& client);

    std::unique_ptr<DemoPlatform> m_demo;
};

void tst_E2eAccounts::init()
{
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    // Every run starts with accounts nobody has logged into.
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        QDir(qEnvironmentVariable(folder) + QStringLiteral("/vesk/accounts")).removeRecursively();
}

void tst_E2eAccounts::cleanup()
{
    m_demo.reset();
}

std::unique_ptr<e2e::Client> tst_E2eAccounts::StartAccount(const QString& account,
                                                           e2e::WindowId* window)
{
    auto client =
        std::make_unique<e2e::Client>(m_demo->ClientEnvironment(), AccountArguments(account));
    const QList<e2e::WindowId> windows = e2e::WaitForWindows(client->Pid(), TitleOf(account), 1);
    *window = windows.value(0);
    if (*window == 0)
        qWarning().noquote() << client->Log();
    return client;
}

void tst_E2eAccounts::LogIn(e2e::WindowId window, const QString& player)
{
    // Both accounts' lobbies lie on the same spot: the one logging in comes on top first.
    QVERIFY(e2e::Xdotool({QStringLiteral("windowactivate"), QString::number(window)}));
    QTRY_COMPARE(e2e::ActiveWindow(), window);
    const QPoint browser = e2e::WindowGeometry(window).topLeft() + e2e::kLobbyBrowserArea.topLeft();
    const int greeted = Greetings(player);
    // The page may still be loading: click into the field until it takes the text.
    QVERIFY(QTest::qWaitFor(
        [&] {
            e2e::ClickAt(browser + kAccountField);
            e2e::Xdotool({QStringLiteral("type"), player});
            e2e::PressKey(QStringLiteral("Return"));
            return QTest::qWaitFor([&] { return Greetings(player) > greeted; }, 3000);
        },
        40000));
}

int tst_E2eAccounts::Greetings(const QString& player) const
{
    return m_demo->CountRequests(QStringLiteral("GET /lander/greeted?player=") + player);
}

void tst_E2eAccounts::Quit(e2e::Client& client, e2e::WindowId window)
{
    const QRect menu = e2e::OpenTrayMenu(client.Pid(), window);
    QVERIFY(menu.isValid());
    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_EXIT)));
    QTRY_VERIFY_WITH_TIMEOUT(client.Process().state() == QProcess::NotRunning, 30000);
}

void tst_E2eAccounts::EndBySignal(e2e::Client& client)
{
    client.Process().terminate();
    QTRY_VERIFY_WITH_TIMEOUT(client.Process().state() == QProcess::NotRunning, 30000);
    QCOMPARE(client.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.Process().exitCode(), 0);
}

void tst_E2eAccounts::twoAccountsKeepTheirOwnLogins()
{
    {
        e2e::WindowId first = 0;
        e2e::WindowId second = 0;
        const auto alice = StartAccount(QStringLiteral("first"), &first);
        const auto bob = StartAccount(QStringLiteral("second"), &second);
        QVERIFY(first != 0 && second != 0);
        LogIn(first, QStringLiteral("alice"));
        LogIn(second, QStringLiteral("bob"));
        // One is closed by its player, the other ends with the desktop (SIGTERM) right after
        // logging in: both keep their login.
        Quit(*alice, first);
        EndBySignal(*bob);
    }
    // Each account, started again on its own, is greeted as its own player.
    for (const auto& [account, player, other] :
         {std::tuple{"first", "alice", "bob"}, std::tuple{"second", "bob", "alice"}}) {
        const int greeted = Greetings(QString::fromLatin1(player));
        const int otherGreeted = Greetings(QString::fromLatin1(other));
        e2e::WindowId window = 0;
        const auto client = StartAccount(QString::fromLatin1(account), &window);
        QVERIFY(window != 0);
        QTRY_VERIFY_WITH_TIMEOUT(Greetings(QString::fromLatin1(player)) > greeted, 30000);
        QCOMPARE(Greetings(QString::fromLatin1(other)), otherGreeted);
    }
}

void tst_E2eAccounts::startingARunningAccountBringsItForward()
{
    e2e::WindowId window = 0;
    const auto running = StartAccount(QStringLiteral("first"), &window);
    QVERIFY(window != 0);
    QVERIFY(e2e::Xdotool({QStringLiteral("windowminimize"), QString::number(window)}));
    QTRY_VERIFY(e2e::VisibleWindows(running->Pid(), TitleOf(QStringLiteral("first"))).isEmpty());

    e2e::Client later(m_demo->ClientEnvironment(), AccountArguments(QStringLiteral("first")));
    QTRY_VERIFY_WITH_TIMEOUT(later.Process().state() == QProcess::NotRunning, 30000);
    QVERIFY2(later.Process().exitCode() == 0, qPrintable(later.Log()));
    QTRY_COMPARE(e2e::VisibleWindows(running->Pid(), TitleOf(QStringLiteral("first"))),
                 QList<e2e::WindowId>{window});
    QTRY_COMPARE(e2e::ActiveWindow(), window);
    QCOMPARE(running->Processes(), QList<qint64>{running->Pid()});
}

void tst_E2eAccounts::newAccountFromTheMenu()
{
    e2e::Client client(m_demo->ClientEnvironment());
    const e2e::WindowId window = client.MainWindow();
    QVERIFY(window != 0);
    const QRect menu = e2e::OpenTrayMenu(client.Pid(), window);
    QVERIFY(menu.isValid());
    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_NEW_ACCOUNT)));
    QList<e2e::WindowId> dialogs;
    QTRY_COMPARE_WITH_TIMEOUT((dialogs = AccountDialogs(client.Pid())).size(), 1, 20000);
    QTRY_COMPARE(e2e::ActiveWindow(), dialogs.first());

    // A name that cannot be a folder is explained, and nothing starts.
    QVERIFY(e2e::Xdotool({QStringLiteral("type"), QStringLiteral("a/b")}));
    QVERIFY(e2e::PressKey(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(ProblemTextPixels(dialogs.first()) > 50, 10000);
    QCOMPARE(AccountDialogs(client.Pid()).size(), 1);
    QCOMPARE(client.Processes(), QList<qint64>{client.Pid()});

    // A good one starts a client of that account and its own launcher.
    QVERIFY(e2e::PressKeys({QStringLiteral("ctrl+a")}));
    QVERIFY(e2e::Xdotool({QStringLiteral("type"), QStringLiteral("carol")}));
    QVERIFY(e2e::PressKey(QStringLiteral("Return")));
    QTRY_VERIFY(AccountDialogs(client.Pid()).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(client.Processes().size(), 2, 20000);
    const qint64 started = client.Processes().at(client.Processes().at(0) == client.Pid() ? 1 : 0);
    QCOMPARE(e2e::WaitForWindows(started, TitleOf(QStringLiteral("carol")), 1).size(), 1);
    QFile launcher(QDir::homePath() + QStringLiteral("/Desktop/") + TitleOf(QStringLiteral("carol")) +
                   QStringLiteral(".desktop"));
    QTRY_VERIFY(launcher.exists());
    QVERIFY(launcher.open(QIODevice::ReadOnly));
    QVERIFY(launcher.readAll().contains(" \"--account=carol\"\n"));
    e2e::Terminate({started});
}

void tst_E2eAccounts::leavingAGameRestartsTheSameAccount()
{
    e2e::WindowId window = 0;
    const auto client = StartAccount(QStringLiteral("first"), &window);
    QVERIFY(window != 0);
    QVERIFY(e2e::EnterServer(*m_demo, window, e2e::WindowGeometry(window).topLeft(),
                             QStringLiteral("S12")));
    // The close part of the window-button strip at the caption's right end.
    QVERIFY(e2e::ClickAt({e2e::ScreenSize().width() - 86 + 28 + 29 + 16, 14}));
    const e2e::WindowId question = e2e::WaitForQuestion(client->Pid(), window);
    QVERIFY(question != 0);
    QVERIFY(e2e::Xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(question)}));
    QVERIFY(e2e::PressKey(QStringLiteral("Return")));

    QTRY_VERIFY_WITH_TIMEOUT(client->Process().state() == QProcess::NotRunning, 20000);
    QList<qint64> fresh;
    QTRY_VERIFY_WITH_TIMEOUT((fresh = client->Processes()).size() == 1, 20000);
    QCOMPARE(e2e::WaitForWindows(fresh.first(), TitleOf(QStringLiteral("first")), 1).size(), 1);
}

void tst_E2eAccounts::aGameEndedBySignalStartsNothingAgain()
{
    e2e::WindowId window = 0;
    const auto client = StartAccount(QStringLiteral("first"), &window);
    QVERIFY(window != 0);
    QVERIFY(e2e::EnterServer(*m_demo, window, e2e::WindowGeometry(window).topLeft(),
                             QStringLiteral("S12")));
    EndBySignal(*client);
    // A restart would have been started before the process ended.
    QCOMPARE(client->Processes(), QList<qint64>());
}

QTEST_GUILESS_MAIN(tst_E2eAccounts)
#include "tst_e2e_accounts.moc"

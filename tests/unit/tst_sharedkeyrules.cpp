#include "platform/sharedkeyprotocol.h"
#include "platform/sharedkeyrules.h"

#include <QTest>

#include <map>

using platform::SharedKeyClient;

namespace {

// The clients in the key holder's order (the holder first), named by letters, with an
// activation clock of the test's own.
class Clients {
public:
    // "A B +B -A *A": A and B run, B's window becomes active, A ends, the desktop names A's
    // window as the active one without A having reported it (*X: a window of another program).
    void Run(const QString& steps)
    {
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step.startsWith(u'*'))
                m_active = step == u"*X" ? 999 : m_states[Find(step.mid(1))].window;
            else if (step.startsWith(u'+'))
                m_states[Find(step.mid(1))].activatedAt = ++m_clock;
            else if (step.startsWith(u'-')) {
                const qsizetype at = Find(step.mid(1));
                m_names.remove(at);
                m_states.erase(m_states.begin() + at);
            } else {
                m_names << step;
                m_states.push_back({.window = quint32(++m_windows)});
            }
        }
    }
    QString Target() const
    {
        const std::optional<std::size_t> target = platform::KeyTarget(m_states, m_active);
        return target ? m_names.at(qsizetype(*target)) : QString();
    }

private:
    qsizetype Find(const QString& name) const { return m_names.indexOf(name); }

    QStringList m_names;
    std::vector<SharedKeyClient> m_states;
    qint64 m_clock = 1000;
    int m_windows = 0;
    quint32 m_active = 0;
};

} // namespace

class tst_SharedKeyRules : public QObject {
    Q_OBJECT

private slots:
    void keysGoToTheWindowActiveLast_data();
    void keysGoToTheWindowActiveLast();
    void bossKeyHidesAllWhileAnyIsShown_data();
    void bossKeyHidesAllWhileAnyIsShown();
    void screenshotKeyFollowsTheTargetsGame();
    void messagesSurviveTheirLine();
    void foreignLinesAreRefused_data();
    void foreignLinesAreRefused();
};

void tst_SharedKeyRules::keysGoToTheWindowActiveLast_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("target");
    QTest::newRow("nobody") << "" << "";
    QTest::newRow("alone, never active") << "A" << "A";
    QTest::newRow("none active: the holder") << "A B C" << "A";
    QTest::newRow("a later one activated") << "A B C +B" << "B";
    QTest::newRow("activated in turn") << "A B C +C +A +B" << "B";
    QTest::newRow("activated again") << "A B +B +A +B" << "B";
    QTest::newRow("the last active ends") << "A B C +A +C -C" << "A";
    QTest::newRow("the holder ends") << "A B C +B +A -A" << "B";
    QTest::newRow("ended before anyone was active") << "A B -A" << "B";
    QTest::newRow("one that joins later counts once active") << "A B +B C +C" << "C";
    QTest::newRow("one that joins is not active yet") << "A +A B" << "A";
    QTest::newRow("all gone") << "A B -A -B" << "";
    // A window that lost the focus and got it back within a moment never heard it lost it.
    QTest::newRow("active again unreported") << "A B +B +A *B" << "B";
    QTest::newRow("another program is active") << "A B +B +A *X" << "A";
}

void tst_SharedKeyRules::keysGoToTheWindowActiveLast()
{
    QFETCH(QString, steps);
    QFETCH(QString, target);
    Clients clients;
    clients.Run(steps);
    QCOMPARE(clients.Target(), target);
}

void tst_SharedKeyRules::bossKeyHidesAllWhileAnyIsShown_data()
{
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<bool>("hides");
    QTest::newRow("alone, shown") << QList<bool>{true} << true;
    QTest::newRow("alone, hidden") << QList<bool>{false} << false;
    QTest::newRow("all shown") << QList<bool>{true, true, true} << true;
    QTest::newRow("one of three shown") << QList<bool>{false, false, true} << true;
    QTest::newRow("only the holder shown") << QList<bool>{true, false} << true;
    QTest::newRow("all hidden") << QList<bool>{false, false, false} << false;
    QTest::newRow("nobody") << QList<bool>{} << false;
}

void tst_SharedKeyRules::bossKeyHidesAllWhileAnyIsShown()
{
    QFETCH(QList<bool>, shown);
    QFETCH(bool, hides);
    std::vector<SharedKeyClient> clients;
    for (const bool one : shown)
        clients.push_back({.shown = one});
    QCOMPARE(platform::BossKeyMoveFor(clients) == platform::BossKeyMove::HideAll, hides);
}

void tst_SharedKeyRules::screenshotKeyFollowsTheTargetsGame()
{
    // The holder in the lobby, the other in a game: only while the other was active last.
    std::vector<SharedKeyClient> clients{{.inGame = false, .activatedAt = 5},
                                         {.inGame = true, .activatedAt = 0}};
    QVERIFY(!platform::ScreenshotKeyWanted(clients));
    clients[1].activatedAt = 6;
    QVERIFY(platform::ScreenshotKeyWanted(clients));
    // A hidden game still wants it: the game decides then that there is nothing to take.
    clients[1].shown = false;
    QVERIFY(platform::ScreenshotKeyWanted(clients));
    clients[1].inGame = false;
    QVERIFY(!platform::ScreenshotKeyWanted(clients));
    QVERIFY(!platform::ScreenshotKeyWanted({}));
}

void tst_SharedKeyRules::messagesSurviveTheirLine()
{
    using Report = platform::ClientReport;
    for (const Report& report :
         {Report{Report::Kind::Shown}, Report{Report::Kind::Hidden}, Report{Report::Kind::InGame},
          Report{Report::Kind::InLobby}, Report{Report::Kind::Activated, 1718000000123},
          Report{Report::Kind::Window, 0, 0xffffffffu}}) {
        const QByteArray line = platform::FormatReport(report);
        QVERIFY(line.endsWith('\n') && line.size() <= platform::kSharedKeyLineLimit);
        const std::optional<Report> back = platform::ParseReport(line);
        QVERIFY2(back && back->kind == report.kind && back->activatedAt == report.activatedAt &&
                     back->window == report.window,
                 line.constData());
    }
    using Command = platform::KeyCommand;
    for (const Command& command :
         {Command{Command::Kind::Hide}, Command{Command::Kind::Show},
          Command{Command::Kind::Key, platform::HotkeyId::Refresh},
          Command{Command::Kind::Key, platform::HotkeyId::Screenshot}}) {
        const QByteArray line = platform::FormatCommand(command);
        QVERIFY(line.endsWith('\n') && line.size() <= platform::kSharedKeyLineLimit);
        const std::optional<Command> back = platform::ParseCommand(line);
        QVERIFY2(back && back->kind == command.kind && back->key == command.key,
                 line.constData());
    }
    QCOMPARE(platform::FormatCommand({Command::Kind::Key, platform::HotkeyId::Refresh}), "key F5\n");
    // The boss key is never handed over as a key.
    QVERIFY(platform::FormatCommand({Command::Kind::Key, platform::HotkeyId::Hide}).isEmpty());
    for (const QByteArray& line : {QByteArray("key F9\n"), QByteArray("key f5\n"),
                                   QByteArray("key F5 F8\n"), QByteArray("shown\n")})
        QVERIFY2(!platform::ParseCommand(line), line.constData());
}

void tst_SharedKeyRules::foreignLinesAreRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray("\n");
    QTest::newRow("other case") << QByteArray("SHOWN\n");
    QTest::newRow("trailing space") << QByteArray("shown \n");
    QTest::newRow("no time") << QByteArray("active \n");
    QTest::newRow("negative time") << QByteArray("active -5\n");
    QTest::newRow("signed time") << QByteArray("active +5\n");
    QTest::newRow("two times") << QByteArray("active 5 6\n");
    QTest::newRow("time too large") << QByteArray("active 99999999999999999999999\n");
    QTest::newRow("no window") << QByteArray("window 0\n");
    QTest::newRow("window beyond 32 bits") << QByteArray("window 4294967296\n");
    QTest::newRow("a command as report") << QByteArray("hide\n");
    QTest::newRow("a key as report") << QByteArray("key F5\n");
    QTest::newRow("binary") << QByteArray("\x00\xff\x01\n", 4);
}

// Each line is neither a report nor a command, apart from the commands that are
// meant for the other direction.
void tst_SharedKeyRules::foreignLinesAreRefused()
{
    QFETCH(QByteArray, line);
    QVERIFY(!platform::ParseReport(line));
    const bool isCommand = line == "hide\n" || line == "key F5\n";
    QCOMPARE(platform::ParseCommand(line).has_value(), isCommand);
}

QTEST_GUILESS_MAIN(tst_SharedKeyRules)
#include "tst_sharedkeyrules.moc"

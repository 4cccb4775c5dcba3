/*
 * Checks the rules by which several running clients share one set of hotkeys: which client a key
 * goes to, what the boss key does, when the screenshot key is wanted, how reports and commands
 * look as text lines, and which key choices are allowed. The rules are plain functions over a list
 * of client states, so no window or real hotkey is needed. Target rows are small scripts that the
 * Clients helper plays before it asks KeyTarget; message and chord tests format a value, parse it
 * and compare, then feed in text that must be refused.
 */
#include "platform/hotkeychord.h"
#include "platform/sharedkeyprotocol.h"
#include "platform/sharedkeyrules.h"

#include <QTest>

#include <map>

using platform::ChordProblem;
using platform::HotkeyChord;
using platform::HotkeyId;
using platform::SharedKeyClient;

Q_DECLARE_METATYPE(platform::ChordProblem)
Q_DECLARE_METATYPE(platform::HotkeyId)

namespace {

// The clients in the key holder's order (the holder first), named by letters, with an
// activation clock of the test's own.
class Clients {
public:
    // "A B +B -A *A": A and B run, B's window becomes active, A ends, the desktop names A's
    // window as the active one without A having reported it (*X: a window of another program).
    void Run(const QString& steps)
    {
        // The prefixes are tested first and a bare name falls through to the last branch, so a
        // client's name must not begin with *, + or -.
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step.startsWith(u'*'))
                m_active = step == u"*X" ? 999 : m_states[Find(step.mid(1))].window;
            else if (step.startsWith(u'+'))
                m_states[Find(step.mid(1))].activatedAt = ++m_clock;
            else if (step.startsWith(u'-')) {
                // The index is taken before the name goes, and both lists lose the same place;
                // otherwise the index KeyTarget returns would pick the wrong name.
                const qsizetype at = Find(step.mid(1));
                m_names.remove(at);
                m_states.erase(m_states.begin() + at);
            } else {
                m_names << step;
                // Window numbers count from 1 and are not reused after a client ends, so none
                // equals the 0 that m_active starts with.
                m_states.push_back({.window = quint32(++m_windows)});
            }
        }
    }
    // An empty string means there is no target, which the rows write as "".
    QString Target() const
    {
        const std::optional<std::size_t> target = platform::KeyTarget(m_states, m_active);
        return target ? m_names.at(qsizetype(*target)) : QString();
    }

private:
    // The name must belong to a client that has joined and not ended: indexOf gives -1 otherwise,
    // and the callers use the result as an index unchecked.
    qsizetype Find(const QString& name) const { return m_names.indexOf(name); }

    // Runs in step with m_states: the same index is the same client, and the order is the order of
    // joining.
    QStringList m_names;
    std::vector<SharedKeyClient> m_states;
    // Raised before each use, so the first activation is stamped 1001 and no two share a time.
    qint64 m_clock = 1000;
    int m_windows = 0;
    // Stays 0 until a * step, so rows without one are decided by the activation times alone.
    quint32 m_active = 0;
};

constexpr std::uint32_t kKeysymF8 = 0xffc5;
constexpr std::uint32_t kKeysymF9 = 0xffc6;
constexpr std::uint32_t kKeysymF12 = 0xffc9;
// The keysym of the unshifted letter, although a chord's text writes it as a capital P.
constexpr std::uint32_t kKeysymP = 0x70;

// F5 kept, Ctrl+F12 to hide, Alt+Shift+P for screenshots.
const platform::HotkeyChoice kChosenKeys = {
    HotkeyChord{0xffc2}, HotkeyChord{kKeysymF12, platform::kModifierControl},
    HotkeyChord{kKeysymP, platform::kModifierAlt | platform::kModifierShift}};
// The longest names there are, each with every modifier.
const platform::HotkeyChoice kLongestKeys = {
    HotkeyChord{0xff14, platform::kChordModifiers}, HotkeyChord{0xff08, platform::kChordModifiers},
    HotkeyChord{0xff56, platform::kChordModifiers}};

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
    void chordsReadOnlyAsWritten_data();
    void chordsReadOnlyAsWritten();
    void keysAreRefusedForTheirReason_data();
    void keysAreRefusedForTheirReason();
    void aChoiceStandsOnlyAsAWhole();
};

void tst_SharedKeyRules::keysGoToTheWindowActiveLast_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("target");
    QTest::newRow("nobody") << "" << "";
    QTest::newRow("alone, never active") << "A" << "A";
    // With no activation to compare, the first in the list gets the key; that is the holder.
    QTest::newRow("none active: the holder") << "A B C" << "A";
    QTest::newRow("a later one activated") << "A B C +B" << "B";
    // C is stamped 1001, A 1002 and B 1003, so B has the latest time, whatever the order of
    // joining.
    QTest::newRow("activated in turn") << "A B C +C +A +B" << "B";
    QTest::newRow("activated again") << "A B +B +A +B" << "B";
    // A has 1001 and C 1002; once C is gone, A's older time is the latest left.
    QTest::newRow("the last active ends") << "A B C +A +C -C" << "A";
    QTest::newRow("the holder ends") << "A B C +B +A -A" << "B";
    // B moves up to first place when A ends, and so takes the holder's part.
    QTest::newRow("ended before anyone was active") << "A B -A" << "B";
    QTest::newRow("one that joins later counts once active") << "A B +B C +C" << "C";
    // Joining does not count as activation: A's 1001 beats a B that has joined later but has no
    // time yet.
    QTest::newRow("one that joins is not active yet") << "A +A B" << "A";
    QTest::newRow("all gone") << "A B -A -B" << "";
    // A window that lost the focus and got it back within a moment never heard it lost it.
    QTest::newRow("active again unreported") << "A B +B +A *B" << "B";
    // Window 999 belongs to no client here, so the times decide again and A's 1002 wins.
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
    // One shown window is enough, wherever it is in the list; the key brings windows back only
    // when all are hidden.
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
    // Compared with HideAll alone, so a row with false accepts any other move.
    QCOMPARE(platform::BossKeyMoveFor(clients) == platform::BossKeyMove::HideAll, hides);
}

void tst_SharedKeyRules::screenshotKeyFollowsTheTargetsGame()
{
    // The holder in the lobby, the other in a game: only while the other was active last.
    std::vector<SharedKeyClient> clients{{.inGame = false, .activatedAt = 5},
                                         {.inGame = true, .activatedAt = 0}};
    // The holder's 5 beats 0, and the holder is in the lobby, so the other client's game does not
    // count.
    QVERIFY(!platform::ScreenshotKeyWanted(clients));
    // Now 6 beats 5 and the target is the client in a game.
    clients[1].activatedAt = 6;
    QVERIFY(platform::ScreenshotKeyWanted(clients));
    // A hidden game still wants it: the game decides then that there is nothing to take.
    clients[1].shown = false;
    QVERIFY(platform::ScreenshotKeyWanted(clients));
    clients[1].inGame = false;
    QVERIFY(!platform::ScreenshotKeyWanted(clients));
    // Without clients there is no target whose game could want the key.
    QVERIFY(!platform::ScreenshotKeyWanted({}));
}

void tst_SharedKeyRules::messagesSurviveTheirLine()
{
    using Report = platform::ClientReport;
    // The numbers sit at the edges: a time that needs more than 32 bits, and the largest 32-bit
    // window. kLongestKeys is there to try the line limit.
    for (const Report& report :
         {Report{Report::Kind::Shown}, Report{Report::Kind::Hidden}, Report{Report::Kind::InGame},
          Report{Report::Kind::InLobby}, Report{Report::Kind::Activated, 1718000000123},
          Report{Report::Kind::Window, 0, 0xffffffffu},
          Report{.kind = Report::Kind::Keys, .keys = kChosenKeys},
          Report{.kind = Report::Kind::Keys, .keys = kLongestKeys}}) {
        const QByteArray line = platform::FormatReport(report);
        QVERIFY(line.endsWith('\n') && line.size() <= platform::kSharedKeyLineLimit);
        const std::optional<Report> back = platform::ParseReport(line);
        // Fields the kind does not use are compared too, so they must come back with their default
        // values.
        QVERIFY2(back && back->kind == report.kind && back->activatedAt == report.activatedAt &&
                     back->window == report.window && back->keys == report.keys,
                 line.constData());
    }
    // The exact text is pinned as well, since a round trip would also pass if writing and reading
    // changed together. The keys stand in the order refresh, hide, screenshot.
    QCOMPARE(platform::FormatReport({.kind = Report::Kind::Keys, .keys = kChosenKeys}),
             "keys F5 Ctrl+F12 Alt+Shift+P\n");
    using Command = platform::KeyCommand;
    for (const Command& command :
         {Command{Command::Kind::Hide}, Command{Command::Kind::Show},
          Command{Command::Kind::Key, platform::HotkeyId::Refresh},
          Command{Command::Kind::Key, platform::HotkeyId::Screenshot},
          Command{.kind = Command::Kind::Keys, .keys = kChosenKeys},
          Command{.kind = Command::Kind::Keys, .keys = platform::DefaultHotkeys()}}) {
        const QByteArray line = platform::FormatCommand(command);
        QVERIFY(line.endsWith('\n') && line.size() <= platform::kSharedKeyLineLimit);
        const std::optional<Command> back = platform::ParseCommand(line);
        QVERIFY2(back && back->kind == command.kind && back->key == command.key &&
                     back->keys == command.keys,
                 line.constData());
    }
    QCOMPARE(platform::FormatCommand({.kind = Command::Kind::Keys, .keys = platform::DefaultHotkeys()}),
             "keys F5 F9 F8\n");
    // The action travels as a key name, F5 for Refresh, and no choice of keys is passed along with
    // it.
    QCOMPARE(platform::FormatCommand({Command::Kind::Key, platform::HotkeyId::Refresh}), "key F5\n");
    // The boss key is never handed over as a key.
    QVERIFY(platform::FormatCommand({Command::Kind::Key, platform::HotkeyId::Hide}).isEmpty());
    // F9, the boss key by default, is refused on reading too, which matches the empty line on
    // writing. The others fail for their case, a second key and being a report.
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
    // Zero is refused as a window, while the largest 32-bit number passes in
    // messagesSurviveTheirLine; the next row is one above that.
    QTest::newRow("no window") << QByteArray("window 0\n");
    QTest::newRow("window beyond 32 bits") << QByteArray("window 4294967296\n");
    QTest::newRow("a command as report") << QByteArray("hide\n");
    QTest::newRow("a key as report") << QByteArray("key F5\n");
    // The length is given because the text begins with a zero byte, at which a plain literal would
    // end.
    QTest::newRow("binary") << QByteArray("\x00\xff\x01\n", 4);
    // A keys line needs exactly three chords, all different and each allowed by itself; this row
    // and the next four break one of these at a time.
    QTest::newRow("two keys") << QByteArray("keys F5 F9\n");
    QTest::newRow("four keys") << QByteArray("keys F5 F9 F8 F7\n");
    QTest::newRow("one key twice") << QByteArray("keys F5 F5 F8\n");
    QTest::newRow("a typing key alone") << QByteArray("keys F5 A F8\n");
    QTest::newRow("no such key") << QByteArray("keys F5 F9 F99\n");
    // Fields are parted by exactly one space; a second one is not skipped over.
    QTest::newRow("two spaces") << QByteArray("keys F5  F9 F8\n");
    QTest::newRow("modifiers out of order") << QByteArray("keys F5 Alt+Ctrl+F9 F8\n");
}

// Each line is neither a report nor a command, apart from the commands that are
// meant for the other direction.
void tst_SharedKeyRules::foreignLinesAreRefused()
{
    QFETCH(QByteArray, line);
    QVERIFY(!platform::ParseReport(line));
    // Two rows are proper commands, so ParseCommand has to accept just these, while ParseReport
    // must refuse them like all the rest.
    const bool isCommand = line == "hide\n" || line == "key F5\n";
    QCOMPARE(platform::ParseCommand(line).has_value(), isCommand);
}

void tst_SharedKeyRules::chordsReadOnlyAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<uint>("modifiers");
    const uint ctrl = platform::kModifierControl;
    const uint alt = platform::kModifierAlt;
    const uint shift = platform::kModifierShift;
    // A chord has one spelling: modifiers in the order Ctrl, Alt, Shift, then the key's name,
    // joined by plus signs without spaces.
    QTest::newRow("plain") << "F9" << true << uint(kKeysymF9) << 0u;
    QTest::newRow("one modifier") << "Ctrl+F12" << true << uint(kKeysymF12) << ctrl;
    QTest::newRow("every modifier") << "Ctrl+Alt+Shift+F8" << true << uint(kKeysymF8)
                                    << (ctrl | alt | shift);
    QTest::newRow("a letter, unshifted") << "Alt+P" << true << uint(kKeysymP) << alt;
    QTest::newRow("a digit") << "Ctrl+0" << true << 0x30u << ctrl;
    // Function keys are numbered in sequence: F9 is 0xffc6, and 15 further is 0xffd5 for F24. F25
    // is refused below.
    QTest::newRow("last function key") << "F24" << true << 0xffd5u << 0u;
    QTest::newRow("a named key") << "Ctrl+PgDown" << true << 0xff56u << ctrl;
    // From here on the zeros only fill the columns; the test returns before it fetches them.
    QTest::newRow("empty") << "" << false << 0u << 0u;
    QTest::newRow("modifier alone") << "Ctrl" << false << 0u << 0u;
    QTest::newRow("trailing plus") << "Ctrl+" << false << 0u << 0u;
    QTest::newRow("out of order") << "Alt+Ctrl+F9" << false << 0u << 0u;
    QTest::newRow("twice") << "Ctrl+Ctrl+F9" << false << 0u << 0u;
    QTest::newRow("lower case") << "ctrl+f9" << false << 0u << 0u;
    QTest::newRow("lower-case letter") << "Alt+p" << false << 0u << 0u;
    QTest::newRow("leading zero") << "F09" << false << 0u << 0u;
    QTest::newRow("past the function keys") << "F25" << false << 0u << 0u;
    QTest::newRow("spaces") << "Ctrl + F9" << false << 0u << 0u;
    QTest::newRow("unknown modifier") << "Super+F9" << false << 0u << 0u;
}

void tst_SharedKeyRules::chordsReadOnlyAsWritten()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<HotkeyChord> chord = platform::ParseChord(text);
    QCOMPARE(chord.has_value(), valid);
    if (!valid)
        return;
    QFETCH(uint, keysym);
    QFETCH(uint, modifiers);
    QCOMPARE(chord->keysym, keysym);
    QCOMPARE(uint(chord->modifiers), modifiers);
    // Writing the chord again must give the very text that was read. This holds only because other
    // spellings, such as "Alt+Ctrl+F9", are refused.
    QCOMPARE(platform::FormatChord(*chord), text);
}

void tst_SharedKeyRules::keysAreRefusedForTheirReason_data()
{
    QTest::addColumn<HotkeyId>("action");
    QTest::addColumn<QString>("chord");
    QTest::addColumn<ChordProblem>("problem");
    // Takes the chord as plain text and converts it, so that the value matches the QString column.
    const auto row = [](const char* name, HotkeyId action, const char* chord,
                        ChordProblem problem) {
        QTest::newRow(name) << action << QString::fromLatin1(chord) << problem;
    };
    row("a function key", HotkeyId::Hide, "F12", ChordProblem::None);
    // F9 is already the key for Hide, and an action's own key is no conflict with itself.
    row("its own key again", HotkeyId::Hide, "F9", ChordProblem::None);
    row("with a modifier", HotkeyId::Hide, "Ctrl+F12", ChordProblem::None);
    // F5 belongs to Refresh in the default choice that every row is checked against.
    row("another's key", HotkeyId::Hide, "F5", ChordProblem::OtherActionsKey);
    // Modifiers are part of the comparison, so Shift+F5 is a different chord from F5 and is free.
    row("another's, with a modifier besides", HotkeyId::Hide, "Shift+F5", ChordProblem::None);
    row("a letter alone", HotkeyId::Refresh, "R", ChordProblem::TypingKey);
    // Shift does not help, as a shifted letter is still typed text; Ctrl or Alt does, as the next
    // two rows show.
    row("a shifted letter", HotkeyId::Refresh, "Shift+R", ChordProblem::TypingKey);
    row("a letter with Ctrl", HotkeyId::Refresh, "Ctrl+R", ChordProblem::None);
    row("a letter with Alt", HotkeyId::Refresh, "Alt+Shift+R", ChordProblem::None);
    row("a digit alone", HotkeyId::Screenshot, "7", ChordProblem::TypingKey);
    row("space", HotkeyId::Hide, "Space", ChordProblem::TypingKey);
    row("enter", HotkeyId::Hide, "Enter", ChordProblem::TypingKey);
    row("tab", HotkeyId::Hide, "Tab", ChordProblem::TypingKey);
    row("backspace", HotkeyId::Hide, "Backspace", ChordProblem::TypingKey);
    row("escape", HotkeyId::Hide, "Esc", ChordProblem::TypingKey);
    row("escape with Alt", HotkeyId::Hide, "Alt+Esc", ChordProblem::None);
    // Pause is allowed without a modifier, unlike the named keys above it.
    row("pause alone", HotkeyId::Hide, "Pause", ChordProblem::None);
}

void tst_SharedKeyRules::keysAreRefusedForTheirReason()
{
    QFETCH(HotkeyId, action);
    QFETCH(QString, chord);
    QFETCH(ChordProblem, problem);
    const std::optional<HotkeyChord> parsed = platform::ParseChord(chord);
    // Each row must hold a readable chord, as the next line dereferences it.
    QVERIFY(parsed);
    QCOMPARE(platform::CheckChord(platform::DefaultHotkeys(), action, *parsed), problem);
}

void tst_SharedKeyRules::aChoiceStandsOnlyAsAWhole()
{
    QVERIFY(platform::IsValidChoice(platform::DefaultHotkeys()));
    QVERIFY(platform::IsValidChoice(kChosenKeys));
    platform::HotkeyChoice keys = platform::DefaultHotkeys();
    // Keys the client does not offer: a keypad key, a modifier alone, a modifier X has no
    // name for here.
    for (const HotkeyChord unknown :
         {HotkeyChord{0xffb1}, HotkeyChord{0xffe3, platform::kModifierControl},
          HotkeyChord{kKeysymF9, 0x40}}) {
        // Such a key has no text either, so it could not be written into a keys line.
        QCOMPARE(platform::CheckChord(keys, HotkeyId::Hide, unknown), ChordProblem::UnknownKey);
        QVERIFY(platform::FormatChord(unknown).isEmpty());
    }
    // F9 is fine for Screenshot by itself but is still the key for Hide, so the choice as a whole
    // falls.
    platform::SetKeyOf(keys, HotkeyId::Screenshot, {kKeysymF9});
    QVERIFY(!platform::IsValidChoice(keys));
}

// Gives the tests a QCoreApplication only, so they run without a display.
QTEST_GUILESS_MAIN(tst_SharedKeyRules)
#include "tst_sharedkeyrules.moc"

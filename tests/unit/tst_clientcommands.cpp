/*
 * Checks the action table against everything that reads it: the menu resource, hotkeys, window
 * keys, menu commands and strip buttons. Some tests walk all rows of ClientActions() and hold them
 * to rules such as uniqueness, while the mapping test is data-driven, each row pairing a Source
 * with a QVariant that ActionFor passes to the matching lookup. The last tests check link
 * addresses, menu flags and menu texts, which also depend on values passed in. Qt Test calls
 * initTestCase once before the others, so FillTextTable has run before any text is compared.
 */
#include "base/addresssettings.h"
#include "base/texttable.h"
#include "mainwnd/clientcommands.h"
#include "skin/menuex.h"

#include <QTest>

#include <set>

using mainwnd::ClientAction;
using platform::HotkeyId;

// Lets the enum travel through addColumn and QFETCH, which check column types by meta-type. The
// macro specialises a Qt template and so has to stand outside any namespace.
Q_DECLARE_METATYPE(mainwnd::ClientAction)

namespace {

// Selects the lookup in ActionFor and with it the type the row's QVariant must hold.
enum class Source { Hotkey, WindowKey, Menu, SysGroup };

// The variant must hold what the chosen branch reads. QVariant hands back a default-built value
// when it can't convert, so a wrongly typed data row would quietly look up something else instead
// of failing here.
ClientAction ActionFor(Source source, const QVariant& value)
{
    switch (source) {
    case Source::Hotkey:
        return mainwnd::ActionForHotkey(value.value<HotkeyId>());
    case Source::WindowKey:
        return mainwnd::ActionForWindowKey(value.value<QKeyCombination>());
    case Source::Menu:
        return mainwnd::ActionForMenuCommand(value.toUInt());
    case Source::SysGroup:
        return mainwnd::ActionForSysGroupPart(value.toInt());
    }
    // Every enumerator returns inside the switch. Leaving out a default case lets the compiler
    // warn when a new Source has no branch.
    return ClientAction::None;
}

// The command ids of the menu resource's items, in their order.
QList<unsigned> ResourceMenuIds()
{
    CMenuEx menu;
    // The items sit in the resource's first submenu. A failed load gives an empty list, which then
    // differs from the table's ids in the caller's comparison.
    if (!menu.LoadFromResource(IDR_POPUP_MENU) || !menu.GetSubMenuEx(0))
        return {};
    QList<unsigned> ids;
    const CMenuEx& items = *menu.GetSubMenuEx(0);
    for (int i = 0; i < items.GetItemCount(); ++i) {
        // Entries with id 0 are skipped, just as the caller skips table rows whose command id is
        // 0, so both lists hold only real commands.
        if (const unsigned id = items.GetItem(static_cast<unsigned>(i))->nID; id != 0)
            ids << id;
    }
    return ids;
}

} // namespace

// Has to wait until the unnamed namespace is closed, since the macro needs global scope; Source is
// still visible here.
Q_DECLARE_METATYPE(Source)

// The one table of the client's actions, which the settings menu, the tray menu, the
// system-wide keys and the window's keys all read.
class tst_ClientCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theMenusItemsAreTheTablesRows();
    void everyActionHasOneRowAndEveryKeyOneAction();
    void keysMenusAndButtonsMapToActions_data();
    void keysMenusAndButtonsMapToActions();
    void linksOpenTheirAddresses();
    void menuItemsAreTickedAndGrayedByState();
    void menuItemsNameTheChosenKeys();
};

void tst_ClientCommands::initTestCase()
{
    FillTextTable();
}

void tst_ClientCommands::theMenusItemsAreTheTablesRows()
{
    // The menu resource holds the items' order; what each says and does is the table's.
    QList<unsigned> tableIds;
    for (const mainwnd::ClientActionRow& row : mainwnd::ClientActions()) {
        if (row.commandId == 0) {
            // Command id 0 marks a row without a menu item, and such a row must not carry a text
            // either.
            QVERIFY(!row.text);
            continue;
        }
        QVERIFY2(row.text && !row.text->isEmpty(), qPrintable(QString::number(row.commandId)));
        tableIds << row.commandId;
    }
    // Lists are compared element by element, so moving a row in the table without moving its item
    // in the resource fails too.
    QCOMPARE(ResourceMenuIds(), tableIds);
}

void tst_ClientCommands::everyActionHasOneRowAndEveryKeyOneAction()
{
    std::set<ClientAction> actions;
    std::set<unsigned> ids;
    std::set<HotkeyId> systemKeys;
    std::set<int> windowKeys;
    for (const mainwnd::ClientActionRow& row : mainwnd::ClientActions()) {
        QVERIFY(row.action != ClientAction::None);
        // The set's insert reports false in second when the value is already there, which is how
        // duplicates are caught here and below.
        QVERIFY(actions.insert(row.action).second);
        // Compares addresses, not contents: RowOf must point into the same table that
        // ClientActions() gives out, not to a copy.
        QCOMPARE(mainwnd::RowOf(row.action), &row);
        if (row.commandId != 0)
            QVERIFY(ids.insert(row.commandId).second);
        if (row.systemKey)
            QVERIFY(systemKeys.insert(*row.systemKey).second);
        // toCombined packs key and modifiers into one int, so a key with Ctrl and the same key
        // without it count as different.
        if (row.windowKey)
            QVERIFY(windowKeys.insert(row.windowKey->toCombined()).second);
    }
    // Uses the last enumerator's number as the count of actions. This holds while None is 0, the
    // values have no gaps and ChooseHotkeys stays last; an action added after it must take its
    // place here.
    QCOMPARE(int(actions.size()), int(ClientAction::ChooseHotkeys));
    QCOMPARE(mainwnd::RowOf(ClientAction::None), nullptr);
}

void tst_ClientCommands::keysMenusAndButtonsMapToActions_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<ClientAction>("action");

    const auto key = [](QKeyCombination combination) { return QVariant::fromValue(combination); };
    // Hotkeys are looked up by HotkeyId and not by key, so the tag only names the default key.
    QTest::newRow("F9") << Source::Hotkey << QVariant::fromValue(HotkeyId::Hide)
                        << ClientAction::ToggleVisible;
    QTest::newRow("F5") << Source::Hotkey << QVariant::fromValue(HotkeyId::Refresh)
                        << ClientAction::Refresh;
    QTest::newRow("F8") << Source::Hotkey << QVariant::fromValue(HotkeyId::Screenshot)
                        << ClientAction::Screenshot;
    QTest::newRow("F11") << Source::WindowKey << key(QKeyCombination(Qt::Key_F11))
                         << ClientAction::ToggleFullScreen;
    QTest::newRow("Ctrl+0") << Source::WindowKey
                            << key(QKeyCombination(Qt::ControlModifier, Qt::Key_0))
                            << ClientAction::ZoomReset;
    // F5 is Refresh's default system-wide key, so the window's own lookup must not answer to it.
    QTest::newRow("F5 in the window")
        << Source::WindowKey << key(QKeyCombination(Qt::Key_F5)) << ClientAction::None;
    QTest::newRow("refresh") << Source::Menu << QVariant(ID_CMD_REFRESH) << ClientAction::Refresh;
    QTest::newRow("hide") << Source::Menu << QVariant(ID_CMD_HIDE_RESTORE)
                          << ClientAction::ToggleVisible;
    QTest::newRow("exit") << Source::Menu << QVariant(ID_CMD_EXIT) << ClientAction::Exit;
    QTest::newRow("clean") << Source::Menu << QVariant(ID_CMD_CLEAR_CACHE)
                           << ClientAction::OpenCacheCleaner;
    QTest::newRow("mute") << Source::Menu << QVariant(ID_CMD_MUTE) << ClientAction::ToggleMute;
    QTest::newRow("saves") << Source::Menu << QVariant(ID_CMD_SAVE_MANAGER)
                           << ClientAction::OpenSaveManager;
    QTest::newRow("hotkeys") << Source::Menu << QVariant(ID_CMD_HOTKEYS)
                             << ClientAction::ChooseHotkeys;
    // 0 is also the command id of rows without a menu item, so the lookup must not return one of
    // those.
    QTest::newRow("nothing chosen") << Source::Menu << QVariant(0u) << ClientAction::None;
    QTest::newRow("unknown item") << Source::Menu << QVariant(12345u) << ClientAction::None;
    QTest::newRow("minimise") << Source::SysGroup << QVariant(0) << ClientAction::Minimise;
    QTest::newRow("maximise") << Source::SysGroup << QVariant(1) << ClientAction::ToggleMaximise;
    QTest::newRow("close") << Source::SysGroup << QVariant(2) << ClientAction::Exit;
    // The valid parts are 0 to 2; -1 and 3 are the nearest values on either side.
    QTest::newRow("outside the strip") << Source::SysGroup << QVariant(-1) << ClientAction::None;
    QTest::newRow("past the strip") << Source::SysGroup << QVariant(3) << ClientAction::None;
}

void tst_ClientCommands::keysMenusAndButtonsMapToActions()
{
    QFETCH(Source, source);
    QFETCH(QVariant, value);
    QFETCH(ClientAction, action);
    QCOMPARE(ActionFor(source, value), action);
}

void tst_ClientCommands::linksOpenTheirAddresses()
{
    // Recharging goes where the current page says, not to the configured address.
    const QString recharge = QStringLiteral("http://pay.example/for-this-server");
    // The index is the part number: part 1 must give back the address passed in, and part 4 is the
    // first one past the links.
    const std::optional<QString> expected[] = {base::OfficialSiteUrl(), recharge,
                                               base::CustomerServiceUrl(), base::ForumUrl(),
                                               std::nullopt};
    for (int part = 0; part < 5; ++part)
        QCOMPARE(mainwnd::LinkGroupAddress(part, recharge), expected[part]);
    QCOMPARE(mainwnd::LinkGroupAddress(-1, recharge), std::nullopt);
}

void tst_ClientCommands::menuItemsAreTickedAndGrayedByState()
{
    const QList<unsigned> gamePageItems = {ID_CMD_SCREENSHOT, ID_CMD_FULLSCREEN, ID_CMD_ZOOM_IN,
                                           ID_CMD_ZOOM_OUT, ID_CMD_ZOOM_RESET};
    for (const mainwnd::ClientActionRow& row : mainwnd::ClientActions()) {
        const unsigned id = row.commandId;
        const unsigned grayedInLobby = gamePageItems.contains(id) ? MF_GRAYED : 0u;
        const unsigned tickedWhenMuted = id == ID_CMD_MUTE ? MF_CHECKED : 0u;
        // Flags are compared exactly, in all four states. Muted outside a game, the mute row gives
        // MF_CHECKED, the zoom rows give MF_GRAYED and rows in neither group give 0.
        QCOMPARE(mainwnd::MenuItemFlags(row, {.muted = false, .inGame = true}), 0u);
        QCOMPARE(mainwnd::MenuItemFlags(row, {.muted = true, .inGame = true}), tickedWhenMuted);
        QCOMPARE(mainwnd::MenuItemFlags(row, {.muted = false, .inGame = false}), grayedInLobby);
        QCOMPARE(mainwnd::MenuItemFlags(row, {.muted = true, .inGame = false}),
                 tickedWhenMuted | grayedInLobby);
    }
}

void tst_ClientCommands::menuItemsNameTheChosenKeys()
{
    platform::HotkeyChoice keys = platform::DefaultHotkeys();
    // Captures keys by reference, so the SetKeyOf calls below show in later texts. RowOf's result
    // is dereferenced unchecked, so the action must have a row.
    const auto textOf = [&keys](ClientAction action) {
        return mainwnd::MenuItemText(*mainwnd::RowOf(action), keys);
    };
    QCOMPARE(textOf(ClientAction::ToggleVisible), QStringLiteral("隐藏/恢复(F9)"));
    // The new key replaces the one in parentheses instead of being added after it: (F9) becomes
    // (Ctrl+F12). Refresh is left alone and must keep (F5).
    platform::SetKeyOf(keys, HotkeyId::Hide, {0xffc9, platform::kModifierControl});
    platform::SetKeyOf(keys, HotkeyId::Screenshot, {0x70, platform::kModifierAlt});
    QCOMPARE(textOf(ClientAction::ToggleVisible), QStringLiteral("隐藏/恢复(Ctrl+F12)"));
    QCOMPARE(textOf(ClientAction::Screenshot), QStringLiteral("截图(Alt+P)"));
    QCOMPARE(textOf(ClientAction::Refresh), QStringLiteral("刷新(F5)"));
    // Items without a system-wide key keep their own text, parentheses and all.
    QCOMPARE(textOf(ClientAction::ZoomIn), TextMenuZoomIn);
    QCOMPARE(textOf(ClientAction::ChooseHotkeys), TextMenuHotkeys);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_ClientCommands)
#include "tst_clientcommands.moc"

#include "base/addresssettings.h"
#include "base/clientmessages.h"
#include "base/texttable.h"
#include "mainwnd/clientcommands.h"
#include "skin/menuex.h"

#include <QTest>

Q_DECLARE_METATYPE(mainwnd::ClientAction)

class tst_ClientCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keysMenusAndButtonsMapToActions_data();
    void keysMenusAndButtonsMapToActions();
    void linksOpenTheirAddresses();
    void menuItemsAreTickedAndGrayedByState();
};

namespace {

enum class Source { Hotkey, Menu, SysGroup };

mainwnd::ClientAction ActionFor(Source source, qint64 value)
{
    switch (source) {
    case Source::Hotkey:
        return mainwnd::ActionForHotkey(static_cast<std::uintptr_t>(value));
    case Source::Menu:
        return mainwnd::ActionForMenuCommand(static_cast<unsigned>(value));
    case Source::SysGroup:
        return mainwnd::ActionForSysGroupPart(static_cast<std::intptr_t>(value));
    }
    return mainwnd::ClientAction::None;
}

} // namespace

Q_DECLARE_METATYPE(Source)

void tst_ClientCommands::initTestCase()
{
    FillTextTable();
}

void tst_ClientCommands::keysMenusAndButtonsMapToActions_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<mainwnd::ClientAction>("action");

    QTest::newRow("F9") << Source::Hotkey << qint64(HOTKEY_ID_HIDE)
                        << mainwnd::ClientAction::ToggleVisible;
    QTest::newRow("F5") << Source::Hotkey << qint64(HOTKEY_ID_REFRESH)
                        << mainwnd::ClientAction::Refresh;
    QTest::newRow("F8") << Source::Hotkey << qint64(HOTKEY_ID_SCREENSHOT)
                        << mainwnd::ClientAction::Screenshot;
    QTest::newRow("other key") << Source::Hotkey << qint64(HOTKEY_ID_REFRESH + 1)
                               << mainwnd::ClientAction::None;
    QTest::newRow("refresh") << Source::Menu << qint64(ID_CMD_REFRESH)
                             << mainwnd::ClientAction::Refresh;
    QTest::newRow("hide") << Source::Menu << qint64(ID_CMD_HIDE_RESTORE)
                          << mainwnd::ClientAction::ToggleVisible;
    QTest::newRow("exit") << Source::Menu << qint64(ID_CMD_EXIT) << mainwnd::ClientAction::Exit;
    QTest::newRow("clean") << Source::Menu << qint64(ID_CMD_CLEAR_CACHE)
                           << mainwnd::ClientAction::OpenCacheCleaner;
    QTest::newRow("mute") << Source::Menu << qint64(ID_CMD_MUTE)
                          << mainwnd::ClientAction::ToggleMute;
    QTest::newRow("screenshot") << Source::Menu << qint64(ID_CMD_SCREENSHOT)
                                << mainwnd::ClientAction::Screenshot;
    QTest::newRow("full screen") << Source::Menu << qint64(ID_CMD_FULLSCREEN)
                                 << mainwnd::ClientAction::ToggleFullScreen;
    QTest::newRow("zoom in") << Source::Menu << qint64(ID_CMD_ZOOM_IN)
                             << mainwnd::ClientAction::ZoomIn;
    QTest::newRow("zoom out") << Source::Menu << qint64(ID_CMD_ZOOM_OUT)
                              << mainwnd::ClientAction::ZoomOut;
    QTest::newRow("actual size") << Source::Menu << qint64(ID_CMD_ZOOM_RESET)
                                 << mainwnd::ClientAction::ZoomReset;
    QTest::newRow("new account") << Source::Menu << qint64(ID_CMD_NEW_ACCOUNT)
                                 << mainwnd::ClientAction::NewAccount;
    QTest::newRow("saves") << Source::Menu << qint64(ID_CMD_SAVE_MANAGER)
                           << mainwnd::ClientAction::OpenSaveManager;
    QTest::newRow("nothing chosen") << Source::Menu << qint64(0) << mainwnd::ClientAction::None;
    QTest::newRow("minimise") << Source::SysGroup << qint64(0) << mainwnd::ClientAction::Minimise;
    QTest::newRow("maximise") << Source::SysGroup << qint64(1)
                              << mainwnd::ClientAction::ToggleMaximise;
    QTest::newRow("close") << Source::SysGroup << qint64(2) << mainwnd::ClientAction::Exit;
    QTest::newRow("outside the strip")
        << Source::SysGroup << qint64(-1) << mainwnd::ClientAction::None;
    QTest::newRow("past the strip") << Source::SysGroup << qint64(3) << mainwnd::ClientAction::None;
}

void tst_ClientCommands::keysMenusAndButtonsMapToActions()
{
    QFETCH(Source, source);
    QFETCH(qint64, value);
    QFETCH(mainwnd::ClientAction, action);
    QCOMPARE(ActionFor(source, value), action);
}

void tst_ClientCommands::linksOpenTheirAddresses()
{
    // Recharging goes where the current page says, not to the configured address.
    TextRechargeUrl = QStringLiteral("http://pay.example/for-this-server");
    const std::optional<QString> expected[] = {base::OfficialSiteUrl(), TextRechargeUrl,
                                               base::CustomerServiceUrl(), base::ForumUrl(),
                                               std::nullopt};
    for (int part = 0; part < 5; ++part)
        QCOMPARE(mainwnd::LinkGroupAddress(part), expected[part]);
    QCOMPARE(mainwnd::LinkGroupAddress(-1), std::nullopt);
}

void tst_ClientCommands::menuItemsAreTickedAndGrayedByState()
{
    const QList<unsigned> gamePageItems = {ID_CMD_SCREENSHOT, ID_CMD_FULLSCREEN, ID_CMD_ZOOM_IN,
                                           ID_CMD_ZOOM_OUT, ID_CMD_ZOOM_RESET};
    for (const auto& [id, text] : mainwnd::MenuItemTexts()) {
        const unsigned grayedInLobby = gamePageItems.contains(id) ? MF_GRAYED : 0u;
        const unsigned tickedWhenMuted = id == ID_CMD_MUTE ? MF_CHECKED : 0u;
        QCOMPARE(mainwnd::MenuItemFlags(id, {.muted = false, .inGame = true}), 0u);
        QCOMPARE(mainwnd::MenuItemFlags(id, {.muted = true, .inGame = true}), tickedWhenMuted);
        QCOMPARE(mainwnd::MenuItemFlags(id, {.muted = false, .inGame = false}), grayedInLobby);
        QCOMPARE(mainwnd::MenuItemFlags(id, {.muted = true, .inGame = false}),
                 tickedWhenMuted | grayedInLobby);
    }
}

QTEST_APPLESS_MAIN(tst_ClientCommands)
#include "tst_clientcommands.moc"

#pragma once

#include "platform/hotkeychord.h"
#include "platform/hotkeyid.h"

#include <QKeyCombination>
#include <QString>

#include <optional>
#include <span>

namespace mainwnd {

// What the main window does, whichever key, menu item or window button asked for it.
enum class ClientAction {
    None,
    Refresh,
    ToggleVisible,
    OpenCacheCleaner,
    Exit,
    Minimise,
    ToggleMaximise,
    ToggleMute,
    Screenshot,
    ToggleFullScreen,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    NewAccount,
    OpenSaveManager,
    ChooseHotkeys,
};

// How a menu item of an action follows the client's state.
enum class ItemRule {
    Always,
    // Grayed while no game page is shown.
    GamePageOnly,
    // Ticked while the client is muted.
    TickedWhileMuted,
};

// One action of the client, as the settings menu, the tray menu and the keys know it.
struct ClientActionRow {
    ClientAction action = ClientAction::None;
    // The menus' command id (ID_CMD_*); 0 for an action no menu offers.
    unsigned commandId = 0;
    // The menu item's text; null for an action no menu offers.
    const QString* text = nullptr;
    // The system-wide key that asks for it.
    std::optional<platform::HotkeyId> systemKey = std::nullopt;
    // The key that asks for it inside the window, also while the page has the keyboard.
    std::optional<QKeyCombination> windowKey = std::nullopt;
    ItemRule rule = ItemRule::Always;
};

// Every action, the menus' items in their order first.
std::span<const ClientActionRow> ClientActions();
// The row of an action; null for None.
const ClientActionRow* RowOf(ClientAction action);

// By the menus' command id; 0 (nothing chosen) and unknown ids are None.
ClientAction ActionForMenuCommand(unsigned command);
ClientAction ActionForHotkey(platform::HotkeyId key);
// The window's own keys, exactly as the table has them.
ClientAction ActionForWindowKey(QKeyCombination key);
// The game caption's window buttons, by part: minimise, maximise or restore, close.
ClientAction ActionForSysGroupPart(int part);
// The game caption's links, by part: official site, recharge (where the current page says
// recharging goes), customer service, forum.
std::optional<QString> LinkGroupAddress(int part, const QString& rechargeAddress);

// What the menus show of the client's state.
struct MenuState {
    bool muted = false;
    bool inGame = false;
};
// The state flags (MF_CHECKED, MF_GRAYED) an item of the menus gets.
unsigned MenuItemFlags(const ClientActionRow& row, const MenuState& state);
// An item's text; an action with a system-wide key names the key it has now.
QString MenuItemText(const ClientActionRow& row, const platform::HotkeyChoice& keys);

} // namespace mainwnd

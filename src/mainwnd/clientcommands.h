#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace mainwnd {

// What the main window does, whichever key, menu item or window button asked for it. The
// tables that map them live here, apart from the window, so they can be read and tested
// on their own.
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
};

// The system-wide keys, by hotkey id.
ClientAction ActionForHotkey(std::uintptr_t id);
// The settings and tray menus, by command id; 0 (nothing chosen) and unknown ids do nothing.
ClientAction ActionForMenuCommand(unsigned command);
// The game caption's window buttons, by part: minimise, maximise or restore, close.
ClientAction ActionForSysGroupPart(std::intptr_t part);
// The game caption's links, by part: official site, recharge, customer service, forum.
std::optional<QString> LinkGroupAddress(std::intptr_t part);
// The menus' items in their order, each with the text it shows.
QList<std::pair<unsigned, QString>> MenuItemTexts();

// What the menus show of the client's state.
struct MenuState {
    bool muted = false;
    bool inGame = false;
};
// The state flags an item of the menus gets: mute ticked while muted, the items for the game
// page grayed while no game page is shown.
unsigned MenuItemFlags(unsigned command, const MenuState& state);

} // namespace mainwnd

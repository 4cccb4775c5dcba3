/*
 * Ties the main window's keys, menu items and caption buttons to one set of actions. A constant
 * table holds a row for each action, and the lookups scan it by whichever column the caller has:
 * the action, the menu command id, the system-wide key or the window's own key. Caption buttons
 * and links arrive as part numbers and go through switches instead. The last two functions combine
 * a row with the client's present state to give a menu item its flags and text.
 */
#include "mainwnd/clientcommands.h"

#include "base/addresssettings.h"
#include "base/texttable.h"
#include "skin/menuex.h"

#include <algorithm>
#include <array>

namespace mainwnd {
namespace {

using platform::HotkeyId;

// The size is written out: a row too many does not compile, but a size too large leaves rows at
// the end with action None and a null text. Texts are held by address, so the string is read when
// a menu asks for it, not when the table is made.
constexpr std::array<ClientActionRow, 15> kRows = {{
    {.action = ClientAction::Refresh,
     .commandId = ID_CMD_REFRESH,
     .text = &TextMenuRefresh,
     .systemKey = HotkeyId::Refresh},
    {.action = ClientAction::ToggleVisible,
     .commandId = ID_CMD_HIDE_RESTORE,
     .text = &TextMenuHideRestore,
     .systemKey = HotkeyId::Hide},
    {.action = ClientAction::OpenCacheCleaner,
     .commandId = ID_CMD_CLEAR_CACHE,
     .text = &TextMenuClearCache},
    {.action = ClientAction::OpenSaveManager,
     .commandId = ID_CMD_SAVE_MANAGER,
     .text = &TextMenuSaveManager},
    {.action = ClientAction::ToggleMute,
     .commandId = ID_CMD_MUTE,
     .text = &TextMenuMute,
     .rule = ItemRule::TickedWhileMuted},
    {.action = ClientAction::ChooseHotkeys,
     .commandId = ID_CMD_HOTKEYS,
     .text = &TextMenuHotkeys},
    {.action = ClientAction::Screenshot,
     .commandId = ID_CMD_SCREENSHOT,
     .text = &TextMenuScreenshot,
     .systemKey = HotkeyId::Screenshot,
     .rule = ItemRule::GamePageOnly},
    {.action = ClientAction::ToggleFullScreen,
     .commandId = ID_CMD_FULLSCREEN,
     .text = &TextMenuFullScreen,
     .windowKey = QKeyCombination(Qt::Key_F11),
     .rule = ItemRule::GamePageOnly},
    {.action = ClientAction::ZoomIn,
     .commandId = ID_CMD_ZOOM_IN,
     .text = &TextMenuZoomIn,
     .windowKey = QKeyCombination(Qt::ControlModifier, Qt::Key_Plus),
     .rule = ItemRule::GamePageOnly},
    {.action = ClientAction::ZoomOut,
     .commandId = ID_CMD_ZOOM_OUT,
     .text = &TextMenuZoomOut,
     .windowKey = QKeyCombination(Qt::ControlModifier, Qt::Key_Minus),
     .rule = ItemRule::GamePageOnly},
    {.action = ClientAction::ZoomReset,
     .commandId = ID_CMD_ZOOM_RESET,
     .text = &TextMenuZoomReset,
     .windowKey = QKeyCombination(Qt::ControlModifier, Qt::Key_0),
     .rule = ItemRule::GamePageOnly},
    {.action = ClientAction::NewAccount,
     .commandId = ID_CMD_NEW_ACCOUNT,
     .text = &TextMenuNewAccount},
    {.action = ClientAction::Exit, .commandId = ID_CMD_EXIT, .text = &TextMenuExit},
    {.action = ClientAction::Minimise},
    {.action = ClientAction::ToggleMaximise},
}};

// The first match wins, so a key or a non-zero command id given to two rows would reach only the
// upper one. The pointer leads into the constant table and stays valid.
template <typename Matches> const ClientActionRow* FindRow(Matches matches)
{
    const auto row = std::find_if(kRows.begin(), kRows.end(), matches);
    return row == kRows.end() ? nullptr : &*row;
}

template <typename Matches> ClientAction FindAction(Matches matches)
{
    const ClientActionRow* row = FindRow(matches);
    return row ? row->action : ClientAction::None;
}

} // namespace

std::span<const ClientActionRow> ClientActions()
{
    return kRows;
}

const ClientActionRow* RowOf(ClientAction action)
{
    return FindRow([action](const ClientActionRow& row) { return row.action == action; });
}

ClientAction ActionForMenuCommand(unsigned command)
{
    // Minimise and ToggleMaximise have id 0 as well. Without this check a menu closed with nothing
    // chosen would match the Minimise row.
    if (command == 0)
        return ClientAction::None;
    return FindAction([command](const ClientActionRow& row) { return row.commandId == command; });
}

ClientAction ActionForHotkey(HotkeyId key)
{
    // A row without a system-wide key holds an empty optional, which equals no key, so it is
    // passed over without a check of its own.
    return FindAction([key](const ClientActionRow& row) { return row.systemKey == key; });
}

ClientAction ActionForWindowKey(QKeyCombination key)
{
    // Modifiers count in the comparison: F11 alone gives ToggleFullScreen, F11 with Shift held
    // gives None.
    return FindAction([key](const ClientActionRow& row) { return row.windowKey == key; });
}

ClientAction ActionForSysGroupPart(int part)
{
    switch (part) {
    case 0:
        return ClientAction::Minimise;
    case 1:
        return ClientAction::ToggleMaximise;
    case 2:
        return ClientAction::Exit;
    default:
        return ClientAction::None;
    }
}

// Only part 1 depends on the page. An empty result means there is no such part; an empty
// rechargeAddress is still handed back as an address.
std::optional<QString> LinkGroupAddress(int part, const QString& rechargeAddress)
{
    switch (part) {
    case 0:
        return base::OfficialSiteUrl();
    case 1:
        return rechargeAddress;
    case 2:
        return base::CustomerServiceUrl();
    case 3:
        return base::ForumUrl();
    default:
        return std::nullopt;
    }
}

unsigned MenuItemFlags(const ClientActionRow& row, const MenuState& state)
{
    switch (row.rule) {
    case ItemRule::TickedWhileMuted:
        return state.muted ? MF_CHECKED : 0;
    case ItemRule::GamePageOnly:
        return state.inGame ? 0 : MF_GRAYED;
    case ItemRule::Always:
        return 0;
    }
    // The switch has no default, so a compiler can warn when a new rule is not handled; this line
    // serves a value outside the enum.
    return 0;
}

// The row must have a text: Minimise and ToggleMaximise have none, and both paths read through the
// pointer.
QString MenuItemText(const ClientActionRow& row, const platform::HotkeyChoice& keys)
{
    if (!row.systemKey)
        return *row.text;
    return platform::WithKeyName(*row.text, platform::KeyOf(keys, *row.systemKey));
}

} // namespace mainwnd

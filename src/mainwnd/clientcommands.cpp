#include "mainwnd/clientcommands.h"

#include "base/addresssettings.h"
#include "base/clientmessages.h"
#include "base/texttable.h"
#include "skin/menuex.h"

namespace mainwnd {

ClientAction ActionForHotkey(std::uintptr_t id)
{
    switch (id) {
    case HOTKEY_ID_HIDE:
        return ClientAction::ToggleVisible;
    case HOTKEY_ID_REFRESH:
        return ClientAction::Refresh;
    case HOTKEY_ID_SCREENSHOT:
        return ClientAction::Screenshot;
    default:
        return ClientAction::None;
    }
}

ClientAction ActionForMenuCommand(unsigned command)
{
    switch (command) {
    case ID_CMD_REFRESH:
        return ClientAction::Refresh;
    case ID_CMD_HIDE_RESTORE:
        return ClientAction::ToggleVisible;
    case ID_CMD_CLEAR_CACHE:
        return ClientAction::OpenCacheCleaner;
    case ID_CMD_EXIT:
        return ClientAction::Exit;
    case ID_CMD_MUTE:
        return ClientAction::ToggleMute;
    case ID_CMD_SCREENSHOT:
        return ClientAction::Screenshot;
    case ID_CMD_FULLSCREEN:
        return ClientAction::ToggleFullScreen;
    case ID_CMD_ZOOM_IN:
        return ClientAction::ZoomIn;
    case ID_CMD_ZOOM_OUT:
        return ClientAction::ZoomOut;
    case ID_CMD_ZOOM_RESET:
        return ClientAction::ZoomReset;
    case ID_CMD_NEW_ACCOUNT:
        return ClientAction::NewAccount;
    case ID_CMD_SAVE_MANAGER:
        return ClientAction::OpenSaveManager;
    default:
        return ClientAction::None;
    }
}

ClientAction ActionForSysGroupPart(std::intptr_t part)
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

std::optional<QString> LinkGroupAddress(std::intptr_t part)
{
    switch (part) {
    case 0:
        return base::OfficialSiteUrl();
    case 1:
        // The address the current page names, not the configured one.
        return TextRechargeUrl;
    case 2:
        return base::CustomerServiceUrl();
    case 3:
        return base::ForumUrl();
    default:
        return std::nullopt;
    }
}

QList<std::pair<unsigned, QString>> MenuItemTexts()
{
    return {{ID_CMD_REFRESH, TextMenuRefresh},
            {ID_CMD_HIDE_RESTORE, TextMenuHideRestore},
            {ID_CMD_CLEAR_CACHE, TextMenuClearCache},
            {ID_CMD_SAVE_MANAGER, TextMenuSaveManager},
            {ID_CMD_MUTE, TextMenuMute},
            {ID_CMD_SCREENSHOT, TextMenuScreenshot},
            {ID_CMD_FULLSCREEN, TextMenuFullScreen},
            {ID_CMD_ZOOM_IN, TextMenuZoomIn},
            {ID_CMD_ZOOM_OUT, TextMenuZoomOut},
            {ID_CMD_ZOOM_RESET, TextMenuZoomReset},
            {ID_CMD_NEW_ACCOUNT, TextMenuNewAccount},
            {ID_CMD_EXIT, TextMenuExit}};
}

unsigned MenuItemFlags(unsigned command, const MenuState& state)
{
    switch (command) {
    case ID_CMD_MUTE:
        return state.muted ? MF_CHECKED : 0;
    case ID_CMD_SCREENSHOT:
    case ID_CMD_FULLSCREEN:
    case ID_CMD_ZOOM_IN:
    case ID_CMD_ZOOM_OUT:
    case ID_CMD_ZOOM_RESET:
        return state.inGame ? 0 : MF_GRAYED;
    default:
        return 0;
    }
}

} // namespace mainwnd

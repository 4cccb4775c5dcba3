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
    case ID_CMD_ZOOM_IN:
        return ClientAction::ZoomIn;
    case ID_CMD_ZOOM_OUT:
        return ClientAction::ZoomOut;
    case ID_CMD_ZOOM_RESET:
        return ClientAction::ZoomReset;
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
            {ID_CMD_ZOOM_IN, TextMenuZoomIn},
            {ID_CMD_ZOOM_OUT, TextMenuZoomOut},
            {ID_CMD_ZOOM_RESET, TextMenuZoomReset},
            {ID_CMD_EXIT, TextMenuExit}};
}

} // namespace mainwnd

#include "mainwnd/veskdlg.h"

// The boss key brings every client to the same side: a client already there stays, and one
// that moves does so exactly as its own F9 did before keys were shared.
void CVeskDlg::FollowKeyCommand(const platform::KeyCommand& command)
{
    switch (command.kind) {
    case platform::KeyCommand::Kind::Key:
        OnHotkey(static_cast<std::uintptr_t>(command.hotkeyId));
        break;
    case platform::KeyCommand::Kind::Hide:
        if (isVisible())
            Perform(mainwnd::ClientAction::ToggleVisible);
        break;
    case platform::KeyCommand::Kind::Show:
        if (!isVisible() || isMinimized())
            Perform(mainwnd::ClientAction::ToggleVisible);
        break;
    }
}

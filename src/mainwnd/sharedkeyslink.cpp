#include "mainwnd/sharedkeyslink.h"

#include "platform/sharedkeys.h"

#include <QWidget>

SharedKeysLink::SharedKeysLink(QWidget& window, platform::SharedKeys& keys)
    : m_window(window), m_keys(keys)
{
    connect(&m_keys, &platform::SharedKeys::commandReceived, this, &SharedKeysLink::Follow);
}

void SharedKeysLink::ReportShown()
{
    m_keys.ReportShown(m_window.isVisible());
}

void SharedKeysLink::ReportInGame()
{
    m_keys.ReportInGame(true);
}

void SharedKeysLink::ReportActivated()
{
    m_keys.ReportActivated();
}

platform::HotkeyChoice SharedKeysLink::Keys() const
{
    return m_keys.Keys();
}

void SharedKeysLink::ChangeKeys(const platform::HotkeyChoice& keys)
{
    m_keys.ChangeKeys(keys);
}

// The boss key brings every client to the same side: a client already there stays, and one
// that moves does so exactly as its own F9 did before keys were shared.
void SharedKeysLink::Follow(const platform::KeyCommand& command)
{
    using Kind = platform::KeyCommand::Kind;
    const bool onScreen = m_window.isVisible() && !m_window.isMinimized();
    switch (command.kind) {
    case Kind::Key:
        emit actionRequested(mainwnd::ActionForHotkey(command.key));
        break;
    case Kind::Hide:
        if (m_window.isVisible())
            emit actionRequested(mainwnd::ClientAction::ToggleVisible);
        break;
    case Kind::Show:
        if (!onScreen)
            emit actionRequested(mainwnd::ClientAction::ToggleVisible);
        break;
    case Kind::Keys:
        // The shared choice of keys, which SharedKeys keeps itself.
        break;
    }
}

/*
 * Carries out the client's actions. Menu command ids become actions and meet the requests of the
 * buttons, the tray and the shared keys in Perform, which hands each to a part or to a method
 * here. Leaving starts in OnCancel and ends in OnConfirmResult, which both the lobby and the
 * in-game question reach through the event loop.
 */
#include "mainwnd/veskdlg.h"

#include "platform/playersettings.h"
#include "skin/menuex.h"

#include <QCoreApplication>

void CVeskDlg::Perform(mainwnd::ClientAction action)
{
    using mainwnd::ClientAction;
    switch (action) {
    case ClientAction::None:
        break;
    case ClientAction::Refresh:
        RefreshPage();
        break;
    case ClientAction::ToggleVisible:
        ToggleVisible();
        break;
    case ClientAction::OpenCacheCleaner:
        OpenCacheCleaner();
        break;
    case ClientAction::Exit:
        OnCancel();
        break;
    case ClientAction::ToggleMute:
        // A minimised window still counts as visible, so minimising does not silence the page.
        m_sound.ToggleMute(isVisible());
        break;
    case ClientAction::Minimise:
        Minimise();
        break;
    case ClientAction::ToggleMaximise:
        ToggleMaximised();
        break;
    case ClientAction::Screenshot:
        m_screenshots.Take(m_bInGame);
        break;
    case ClientAction::ToggleFullScreen:
        m_fullScreen.Toggle();
        break;
    case ClientAction::ZoomIn:
    case ClientAction::ZoomOut:
    case ClientAction::ZoomReset:
        m_zoom.Zoom(action);
        break;
    case ClientAction::NewAccount:
        m_dlgAccount.Ask();
        break;
    case ClientAction::OpenSaveManager:
        OpenSaveManager();
        break;
    case ClientAction::ChooseHotkeys:
        // The dialog's answer does not come back here: its keysChosen signal goes straight to
        // SharedKeysLink::ChangeKeys.
        m_dlgHotkeys.Ask(m_keysLink.Keys());
        break;
    }
}

void CVeskDlg::ToggleVisible()
{
    // A minimised window is off the screen as well: the player wants it back, not hidden.
    if (isVisible() && !isMinimized()) {
        m_dlgWeb.KeepPlayingWhileHidden();
        // This runs hideEvent, which mutes the page's audio and reports the window as no longer
        // shown.
        hide();
    } else
        BringForward();
}

void CVeskDlg::Minimise()
{
    // Must be read before showMinimized() changes it; BringForward uses it up.
    m_stateUnderMinimised = windowState();
    showMinimized();
}

void CVeskDlg::BringForward()
{
    // Maximised, full screen or normal comes back as it was before the window was minimised.
    const Qt::WindowStates underneath =
        isMinimized() ? m_stateUnderMinimised.value_or(windowState()) : windowState();
    // Good for one return only: after a later minimising by the desktop, this old state must not
    // come back.
    m_stateUnderMinimised.reset();
    setWindowState(underneath & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CVeskDlg::ToggleMaximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void CVeskDlg::OnClientCommand(unsigned command)
{
    Perform(mainwnd::ActionForMenuCommand(command));
}

void CVeskDlg::ShowSettingsMenu()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    menu.LoadFromResource(IDR_POPUP_MENU);
    CMenuEx* subMenu = menu.GetSubMenuEx(0);
    if (!subMenu)
        return;
    PrepareMenu(subMenu);
    // The menu drops down from the button's lower-left corner.
    const QRect button = m_buttons.SettingsButtonBounds();
    const QPoint corner = mapToGlobal(QPoint(button.left(), button.top() + button.height()));
    // The window may be destroyed while the menu is open; the command must then not run on it.
    QPointer<CVeskDlg> self(this);
    const unsigned command = subMenu->TrackPopupMenu(corner.x(), corner.y(), this);
    if (self)
        OnClientCommand(command);
    menu.DestroyContents();
}

// Every item takes its text and its state from the table of actions.
void CVeskDlg::PrepareMenu(CMenuEx* menu)
{
    // Read afresh whenever the settings or the tray menu opens, so its items follow changes of
    // mute, mode and keys.
    const mainwnd::MenuState state{.muted = m_settings.Muted(), .inGame = m_bInGame};
    const platform::HotkeyChoice keys = m_keysLink.Keys();
    for (const mainwnd::ClientActionRow& row : mainwnd::ClientActions()) {
        // Id 0 marks an action without a menu item.
        if (row.commandId != 0)
            menu->ModifyItem(row.commandId, MF_OWNERDRAW | mainwnd::MenuItemFlags(row, state),
                             row.commandId, mainwnd::MenuItemText(row, keys));
    }
}

void CVeskDlg::OpenCacheCleaner()
{
    // The dialog object is reused; a window left from an earlier opening goes first.
    m_dlgCleaner.DestroyWindow();
    m_dlgCleaner.Create(this);
    if (m_dlgCleaner.HasWindow())
        m_dlgCleaner.showNormal();
}

void CVeskDlg::OpenSaveManager()
{
    m_dlgSaves.DestroyWindow();
    m_dlgSaves.Create(this);
    if (m_dlgSaves.HasWindow())
        m_dlgSaves.showNormal();
}

void CVeskDlg::OnConfirmResult(int purpose)
{
    m_dlgConfirm.DestroyWindow();
    if (purpose == CDialogSelect::SELECT_REFRESH) {
        RefreshPage();
        return;
    }
    // Hidden before quitting: Qt's quit() first asks visible windows to close and gives up if one
    // refuses, as closeEvent does here.
    hide();
    QCoreApplication::quit();
}

void CVeskDlg::OnCancel()
{
    if (m_bInGame)
        m_exitFlow.Start(m_strServerTitle);
    else
        // Later, as a confirmation would be: the request may come from inside a close event.
        QMetaObject::invokeMethod(
            this, [this] { OnConfirmResult(CDialogSelect::SELECT_EXIT_STARTING); },
            Qt::QueuedConnection);
}

void CVeskDlg::RefreshPage()
{
    // Also reached after saves were replaced, so that the game reads the new ones.
    if (m_dlgWeb.HasWindow())
        m_dlgWeb.Reload();
}

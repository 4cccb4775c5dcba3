#include "mainwnd/veskdlg.h"

#include "base/addresssettings.h"
#include "base/clientmessages.h"
#include "base/texttable.h"
#include "mainwnd/startuprules.h"
#include "platform/shell.h"
#include "platform/windowmessage.h"
#include "skin/menuex.h"
#include "skin/skinids.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

template <typename Button> bool IsSender(std::uintptr_t wParam, const Button& button)
{
    return wParam == reinterpret_cast<std::uintptr_t>(&button);
}

} // namespace

bool CVeskDlg::event(QEvent* event)
{
    if (event->type() != platform::WindowMessageEvent::EventType())
        return QWidget::event(event);
    const platform::WindowMessage& message =
        static_cast<platform::WindowMessageEvent*>(event)->Message();
    OnWindowMessage(message.message, message.wParam, message.lParam);
    return true;
}

void CVeskDlg::OnWindowMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case WM_HOTKEY:
        OnHotkey(wParam);
        break;
    case WM_CAPTIONBUTTON_NOTIFY:
        OnCaptionButton(wParam, lParam);
        break;
    case WM_CLIENT_COMMAND:
        OnClientCommand(wParam, lParam);
        break;
    case WM_MULTIBUTTON_NOTIFY:
        OnMultiButton(wParam, lParam);
        break;
    default:
        break;
    }
}

void CVeskDlg::OnHotkey(std::uintptr_t id)
{
    Perform(mainwnd::ActionForHotkey(id));
}

void CVeskDlg::OnCaptionButton(std::uintptr_t wParam, std::intptr_t lParam)
{
    if (wParam == CTBButtonBitmap6::kRedrawRequest) {
        RepaintFrame();
        return;
    }
    if (lParam != CTBButtonBitmap6::kClickNotification)
        return;
    if (IsSender(wParam, m_btnOfficial))
        m_shell.OpenUrl(base::OfficialSiteUrl());
    else if (IsSender(wParam, m_btnRecharge))
        m_shell.OpenUrl(base::RechargePageUrl());
    else if (IsSender(wParam, m_btnForum))
        m_shell.OpenUrl(base::ForumUrl());
    else if (IsSender(wParam, m_btnService))
        m_shell.OpenUrl(base::CustomerServiceUrl());
    else if (IsSender(wParam, m_btnClose))
        Perform(mainwnd::ClientAction::Exit);
    else if (IsSender(wParam, m_btnMinimize))
        Perform(mainwnd::ClientAction::Minimise);
}

void CVeskDlg::OnMultiButton(std::uintptr_t wParam, std::intptr_t part)
{
    if (IsSender(wParam, m_btnMenu))
        ShowSettingsMenu();
    else if (IsSender(wParam, m_btnSysGroup))
        Perform(mainwnd::ActionForSysGroupPart(part));
    else if (IsSender(wParam, m_btnLinkGroup)) {
        if (const std::optional<QString> address = mainwnd::LinkGroupAddress(part))
            m_shell.OpenUrl(*address);
    }
}

void CVeskDlg::OnClientCommand(std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (lParam) {
    case CMD_PREPARE_MENU:
        PrepareMenu(reinterpret_cast<CMenuEx*>(wParam));
        break;
    case CMD_MENU_COMMAND:
        Perform(mainwnd::ActionForMenuCommand(static_cast<unsigned>(wParam)));
        break;
    case CMD_TOGGLE_VISIBLE:
        Perform(mainwnd::ClientAction::ToggleVisible);
        break;
    case CMD_ENTER_GAME:
        EnterGameMode();
        break;
    // Nothing posts it today; the way back to the lobby without a restart stays open.
    case CMD_LEAVE_GAME:
        hide();
        LeaveGameMode();
        break;
    case CMD_OPEN_LANDING:
        if (m_dlgWeb.HasWindow())
            m_dlgWeb.NavigateTo(m_landingPage.toString());
        break;
    case CMD_CONFIRM_RESULT:
        OnConfirmResult(wParam);
        break;
    // For senders outside the window; within it the keys and menus reload directly.
    case CMD_REFRESH:
        Perform(mainwnd::ClientAction::Refresh);
        break;
    default:
        break;
    }
}

void CVeskDlg::ShowSettingsMenu()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    menu.LoadFromResource(IDR_POPUP_MENU);
    CMenuEx* subMenu = menu.GetSubMenuEx(0);
    if (!subMenu)
        return;
    OnClientCommand(reinterpret_cast<std::uintptr_t>(subMenu), CMD_PREPARE_MENU);
    // The menu drops down from the button's lower-left corner.
    const QRect button = m_btnMenu.GetBounds();
    const QPoint corner = mapToGlobal(QPoint(button.left(), button.top() + button.height()));
    QPointer<CVeskDlg> self(this);
    const unsigned command = subMenu->TrackPopupMenu(corner.x(), corner.y(), this);
    if (self)
        OnClientCommand(command, CMD_MENU_COMMAND);
    menu.DestroyContents();
}

void CVeskDlg::PrepareMenu(CMenuEx* menu)
{
    if (!menu)
        return;
    const mainwnd::MenuState state{.muted = m_settings.Muted(), .inGame = m_bInGame};
    for (const auto& [id, text] : mainwnd::MenuItemTexts())
        menu->ModifyItem(id, MF_OWNERDRAW | mainwnd::MenuItemFlags(id, state), id, text);
}

void CVeskDlg::Perform(mainwnd::ClientAction action)
{
    switch (action) {
    case mainwnd::ClientAction::None:
        break;
    case mainwnd::ClientAction::Refresh:
        RefreshPage();
        break;
    case mainwnd::ClientAction::ToggleVisible:
        ToggleVisible();
        break;
    case mainwnd::ClientAction::OpenCacheCleaner:
        OpenCacheCleaner();
        break;
    case mainwnd::ClientAction::Exit:
        OnCancel();
        break;
    case mainwnd::ClientAction::ToggleMute:
        ToggleMute();
        break;
    case mainwnd::ClientAction::Minimise:
        Minimise();
        break;
    case mainwnd::ClientAction::ToggleMaximise:
        ToggleMaximised();
        break;
    case mainwnd::ClientAction::Screenshot:
        TakeScreenshot();
        break;
    case mainwnd::ClientAction::ToggleFullScreen:
        ToggleFullScreen();
        break;
    case mainwnd::ClientAction::ZoomIn:
    case mainwnd::ClientAction::ZoomOut:
    case mainwnd::ClientAction::ZoomReset:
        ZoomPage(action);
        break;
    case mainwnd::ClientAction::NewAccount:
        AskForAccount();
        break;
    case mainwnd::ClientAction::OpenSaveManager:
        OpenSaveManager();
        break;
    }
}

void CVeskDlg::OpenCacheCleaner()
{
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

void CVeskDlg::OnConfirmResult(std::uintptr_t purpose)
{
    m_dlgConfirm.DestroyWindow();
    if (purpose == CDialogSelect::SELECT_REFRESH) {
        RefreshPage();
        return;
    }
    hide();
    QCoreApplication::quit();
}

void CVeskDlg::OnCancel()
{
    if (m_bInGame)
        m_exitFlow.Start();
    else
        platform::PostMessage(this, WM_CLIENT_COMMAND, CDialogSelect::SELECT_EXIT_STARTING,
                              CMD_CONFIRM_RESULT);
}

void CVeskDlg::RefreshPage()
{
    if (m_dlgWeb.HasWindow())
        m_dlgWeb.Reload();
}

void CVeskDlg::keyPressEvent(QKeyEvent* event)
{
    // Inside the page Escape belongs to the game.
    if (event->key() == Qt::Key_Escape && hasFocus()) {
        OnCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CVeskDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    OnCancel();
}

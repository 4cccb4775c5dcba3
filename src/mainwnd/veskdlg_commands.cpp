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
#include <QMessageBox>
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
    if (id == HOTKEY_ID_HIDE)
        ToggleVisible();
    else if (id == HOTKEY_ID_REFRESH)
        RefreshPage();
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
        m_shell.OpenUrl(OfficialSiteUrl());
    else if (IsSender(wParam, m_btnRecharge))
        m_shell.OpenUrl(RechargePageUrl());
    else if (IsSender(wParam, m_btnForum))
        m_shell.OpenUrl(ForumUrl());
    else if (IsSender(wParam, m_btnService))
        m_shell.OpenUrl(CustomerServiceUrl());
    else if (IsSender(wParam, m_btnClose))
        OnCancel();
    else if (IsSender(wParam, m_btnMinimize))
        showMinimized();
}

void CVeskDlg::OnMultiButton(std::uintptr_t wParam, std::intptr_t part)
{
    if (IsSender(wParam, m_btnMenu)) {
        ShowSettingsMenu();
        return;
    }
    if (IsSender(wParam, m_btnSysGroup)) {
        if (part == 0)
            showMinimized();
        else if (part == 1)
            ToggleMaximised();
        else if (part == 2)
            OnCancel();
        return;
    }
    if (IsSender(wParam, m_btnLinkGroup)) {
        const QString addresses[] = {OfficialSiteUrl(), TextRechargeUrl, CustomerServiceUrl(),
                                     ForumUrl()};
        if (part >= 0 && part < 4)
            m_shell.OpenUrl(addresses[part]);
    }
}

void CVeskDlg::OnClientCommand(std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (lParam) {
    case CMD_PREPARE_MENU:
        PrepareMenu(reinterpret_cast<CMenuEx*>(wParam));
        break;
    case CMD_MENU_COMMAND:
        RunMenuCommand(static_cast<unsigned>(wParam));
        break;
    case CMD_TOGGLE_VISIBLE:
        ToggleVisible();
        break;
    case CMD_ENTER_GAME:
        EnterGameMode();
        break;
    case CMD_LEAVE_GAME:
        hide();
        LeaveGameMode();
        break;
    case CMD_OPEN_LANDING:
        if (m_dlgWeb.HasWindow())
            m_dlgWeb.NavigateTo(LandingPageUrl());
        break;
    case CMD_CONFIRM_RESULT:
        OnConfirmResult(wParam);
        break;
    case CMD_REFRESH:
        RefreshPage();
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
    const std::pair<unsigned, QString> texts[] = {{ID_CMD_REFRESH, TextMenuRefresh},
                                                  {ID_CMD_HIDE_RESTORE, TextMenuHideRestore},
                                                  {ID_CMD_CLEAR_CACHE, TextMenuClearCache},
                                                  {ID_CMD_EXIT, TextMenuExit}};
    for (const auto& [id, text] : texts)
        menu->ModifyItem(id, MF_OWNERDRAW, id, text);
}

void CVeskDlg::RunMenuCommand(unsigned command)
{
    switch (command) {
    case ID_CMD_REFRESH:
        RefreshPage();
        break;
    case ID_CMD_HIDE_RESTORE:
        ToggleVisible();
        break;
    case ID_CMD_CLEAR_CACHE:
        OpenCacheCleaner();
        break;
    case ID_CMD_EXIT:
        OnCancel();
        break;
    default:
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
    if (!m_bInGame) {
        platform::PostMessage(this, WM_CLIENT_COMMAND, CDialogSelect::SELECT_EXIT_STARTING,
                              CMD_CONFIRM_RESULT);
        return;
    }
    // The page answers later; a second request meanwhile is the same request.
    if (m_bAskingPage)
        return;
    m_bAskingPage = true;
    QPointer<CVeskDlg> self(this);
    m_dlgWeb.CallPageScript(QStringLiteral("logout"), [self](const PageScriptResult& result) {
        if (!self)
            return;
        if (result.text)
            TextExitPrompt = *result.text;
        self->m_bAskingPage = false;
        self->AskBeforeLeavingGame();
    });
}

void CVeskDlg::AskBeforeLeavingGame()
{
    if (!TextExitPrompt.isEmpty()) {
        if (m_exitPrompt) {
            m_exitPrompt->raise();
            m_exitPrompt->activateWindow();
            return;
        }
        auto* box = new QMessageBox(QMessageBox::Question, TextExitCaption, TextExitPrompt,
                                    QMessageBox::Yes | QMessageBox::No, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setDefaultButton(QMessageBox::Yes);
        connect(box, &QMessageBox::finished, this, [this](int answer) {
            if (answer == QMessageBox::Yes)
                platform::PostMessage(this, WM_CLIENT_COMMAND, CDialogSelect::SELECT_EXIT_IN_GAME,
                                      CMD_CONFIRM_RESULT);
        });
        m_exitPrompt = box;
        box->open();
        return;
    }
    if (m_dlgConfirm.HasWindow() && m_dlgConfirm.m_nPurpose == CDialogSelect::SELECT_EXIT_IN_GAME) {
        m_dlgConfirm.showNormal();
    } else {
        m_dlgConfirm.DestroyWindow();
        m_dlgConfirm.m_nPurpose = CDialogSelect::SELECT_EXIT_IN_GAME;
        m_dlgConfirm.Create(this);
        m_dlgConfirm.show();
    }
    m_dlgConfirm.raise();
    m_dlgConfirm.activateWindow();
}

void CVeskDlg::EnterGameMode()
{
    if (m_bInGame)
        return;
    m_bInGame = true;
    m_bResizable = true;
    // Maximised while it stays mapped: a window unmapped and mapped again at once may reach
    // the window manager as a fresh window that keeps its old size.
    m_layered.RemoveLayering(this);
    showMaximized();
}

void CVeskDlg::LeaveGameMode()
{
    if (isMaximized())
        showNormal();
    m_bInGame = false;
    m_bResizable = false;
    hide();
    m_layered.MakeLayered(this, kKeyColour, 100);
    PlaceLobbyWindow();
    m_dlgWeb.NavigateTo(LandingPageUrl());
    show();
}

void CVeskDlg::PlaceLobbyWindow()
{
    const QPoint origin = LobbyWindowOrigin(QGuiApplication::primaryScreen()->geometry().size());
    setGeometry(QRect(origin, QSize(kLobbyWidth, kLobbyHeight)));
    raise();
}

void CVeskDlg::ToggleVisible()
{
    if (isVisible()) {
        m_dlgWeb.KeepPlayingWhileHidden();
        hide();
    } else
        show();
}

void CVeskDlg::RefreshPage()
{
    if (m_dlgWeb.HasWindow())
        m_dlgWeb.Reload();
}

void CVeskDlg::ToggleMaximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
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

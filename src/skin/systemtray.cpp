#include "skin/systemtray.h"

#include "base/clientmessages.h"
#include "platform/windowmessage.h"
#include "skin/menuex.h"
#include "skin/skinlog.h"

#include <QCursor>
#include <QWidget>

namespace {

constexpr unsigned NIF_MESSAGE = 0x1;
constexpr unsigned NIF_ICON = 0x2;
constexpr unsigned NIF_TIP = 0x4;
// The tip field holds 127 UTF-16 units and its terminator.
constexpr qsizetype kTipUnits = 127;

// The window the desktop's reports are delivered to; it hands them to its tray object.
class TrayWindow : public QObject {
public:
    explicit TrayWindow(CSystemTray& tray) : m_tray(tray) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != platform::WindowMessageEvent::EventType())
            return QObject::event(event);
        const auto& message = static_cast<platform::WindowMessageEvent*>(event)->Message();
        return m_tray.WindowProc(message.message, message.wParam, message.lParam);
    }

private:
    CSystemTray& m_tray;
};

QString CutTip(const QString& tip)
{
    if (tip.size() <= kTipUnits)
        return tip;
    // Never leave half of a surrogate pair at the end.
    const qsizetype length = tip.at(kTipUnits - 1).isHighSurrogate() ? kTipUnits - 1 : kTipUnits;
    return tip.left(length);
}

} // namespace

unsigned skin::TrayMouseMessage(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        return WM_RBUTTONUP;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONDOWN;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONDOWN;
    default:
        return WM_NULL;
    }
}

CSystemTray::CSystemTray() = default;

CSystemTray::~CSystemTray()
{
    RemoveFromTray();
    DestroyWindow();
}

bool CSystemTray::AddToTray(QObject* parent, unsigned callbackMessage, const QString& tip,
                            const QIcon& icon, unsigned id)
{
    m_hiddenWindow = std::make_unique<TrayWindow>(*this);
    m_nid.hWnd = parent ? parent : m_hiddenWindow.get();
    m_nid.uID = id;
    m_nid.hIcon = icon;
    m_nid.uCallbackMessage = callbackMessage;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.szTip = CutTip(tip);

    // Without a notification area the program simply runs without its icon.
    m_bIconAdded = QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_bIconAdded) {
        qCWarning(lcSkin, "The desktop has no notification area: the client runs without its "
                          "tray icon");
        return false;
    }
    m_icon = std::make_unique<QSystemTrayIcon>(m_nid.hIcon);
    m_icon->setToolTip(m_nid.szTip);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &CSystemTray::OnActivated);
    connect(m_icon.get(), &QSystemTrayIcon::messageClicked, this, &CSystemTray::messageClicked);
    m_icon->show();
    return true;
}

void CSystemTray::SetTooltipText(const QString& tip)
{
    m_nid.szTip = CutTip(tip);
    if (m_icon)
        m_icon->setToolTip(m_nid.szTip);
}

void CSystemTray::RemoveFromTray()
{
    if (!m_bIconAdded)
        return;
    m_nid.uFlags = 0;
    m_icon.reset();
    m_bIconAdded = false;
}

bool CSystemTray::SetDefaultItem(unsigned item, bool byPosition)
{
    if (item == m_nDefaultItem && byPosition == m_bDefaultByPos)
        return true;
    m_nDefaultItem = item;
    m_bDefaultByPos = byPosition;
    const auto menu = skin::menuhandle::LoadMenu(m_nid.uID);
    QMenu* subMenu = menu ? skin::menuhandle::GetSubMenu(menu.get(), 0) : nullptr;
    if (!subMenu)
        return false;
    skin::menuhandle::SetMenuDefaultItem(subMenu, item, byPosition);
    return true;
}

bool CSystemTray::ShowMessage(const QString& title, const QString& text, bool warning)
{
    if (!m_icon) {
        qCInfo(lcSkin) << "No tray icon to show the message:" << title << text;
        return false;
    }
    m_icon->showMessage(title, text,
                        warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
    return true;
}

void CSystemTray::DestroyWindow()
{
    m_hiddenWindow.reset();
}

void CSystemTray::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Queued, so the menu opens from the event loop and not inside the tray host's own
    // mouse handling.
    if (m_nid.hWnd)
        platform::PostMessage(m_nid.hWnd, m_nid.uCallbackMessage, m_nid.uID,
                              skin::TrayMouseMessage(reason));
}

bool CSystemTray::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message != m_nid.uCallbackMessage)
        return false;
    OnIconNotify(wParam, lParam);
    return true;
}

std::intptr_t CSystemTray::OnIconNotify(std::uintptr_t wParam, std::intptr_t lParam)
{
    if (wParam != m_nid.uID)
        return 0;
    switch (static_cast<unsigned>(lParam & 0xffff)) {
    case WM_RBUTTONUP:
        return ShowTrayMenu();
    case WM_LBUTTONDBLCLK:
        PostToTarget(CMD_TOGGLE_VISIBLE);
        return 1;
    case WM_LBUTTONDOWN:
        PostToTarget(CMD_TRAY_LBUTTONDOWN);
        return 1;
    case WM_MOUSEMOVE:
        PostToTarget(CMD_TRAY_MOUSEMOVE);
        return 1;
    default:
        return 1;
    }
}

std::intptr_t CSystemTray::ShowTrayMenu()
{
    CMenuEx menu;
    if (!menu.LoadFromResource(m_nid.uID))
        return 1;
    CMenuEx* subMenu = menu.GetSubMenuEx(0);
    if (!subMenu)
        return 0;
    skin::menuhandle::SetMenuDefaultItem(subMenu->GetSafeHmenu(), m_nDefaultItem, m_bDefaultByPos);
    const QPoint cursor = QCursor::pos();
    auto* target = qobject_cast<QWidget*>(m_pTargetWnd.data());
    if (target && target->isVisible())
        target->activateWindow();
    if (m_pTargetWnd)
        platform::SendMessage(m_pTargetWnd, m_nid.uCallbackMessage,
                              reinterpret_cast<std::uintptr_t>(subMenu), CMD_PREPARE_MENU);
    const unsigned command = subMenu->TrackPopupMenu(cursor.x(), cursor.y(), target);
    PostToTarget(CMD_MENU_COMMAND, command);
    if (m_pTargetWnd)
        platform::PostMessage(m_pTargetWnd, WM_NULL, 0, 0);
    menu.DestroyContents();
    return 1;
}

void CSystemTray::PostToTarget(std::intptr_t code, std::uintptr_t wParam)
{
    if (m_pTargetWnd)
        platform::PostMessage(m_pTargetWnd, m_nid.uCallbackMessage, wParam, code);
}

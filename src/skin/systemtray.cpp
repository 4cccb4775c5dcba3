#include "skin/systemtray.h"

#include "platform/desktopsession.h"
#include "skin/menuex.h"
#include "skin/skinlog.h"

#include <QCursor>
#include <QWidget>

namespace {

// The tip field holds 127 UTF-16 units and its terminator.
constexpr qsizetype kTipUnits = 127;

QString CutTip(const QString& tip)
{
    if (tip.size() <= kTipUnits)
        return tip;
    // Never leave half of a surrogate pair at the end.
    const qsizetype length = tip.at(kTipUnits - 1).isHighSurrogate() ? kTipUnits - 1 : kTipUnits;
    return tip.left(length);
}

} // namespace

CSystemTray::CSystemTray(QWidget* window) : QObject(window), m_window(window) {}

CSystemTray::~CSystemTray()
{
    RemoveFromTray();
}

bool CSystemTray::AddToTray(const QString& tip, const QIcon& icon, unsigned menuId)
{
    m_nid.uID = menuId;
    m_nid.hIcon = icon;
    m_nid.szTip = CutTip(tip);

    // Without a notification area the program simply runs without its icon.
    m_bIconAdded = QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_bIconAdded) {
        qCWarning(lcSkin, "The desktop has no notification area: the client runs without its "
                          "tray icon");
        return false;
    }
    m_activatedByPanel = platform::StatusNotifierHostRuns();
    qCInfo(lcSkin, m_activatedByPanel ? "The tray icon goes to the desktop's StatusNotifier panel"
                                      : "The tray icon goes to the desktop's notification area");
    m_icon = std::make_unique<QSystemTrayIcon>(m_nid.hIcon);
    m_icon->setToolTip(m_nid.szTip);
    // Queued, so the menu opens from the event loop and not inside the tray host's own
    // mouse handling.
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &CSystemTray::OnIconNotify,
            Qt::QueuedConnection);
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

void CSystemTray::OnIconNotify(QSystemTrayIcon::ActivationReason reason)
{
    // A panel of StatusNotifier items activates its item with one click; it never reports a
    // double click.
    const bool activated = reason == QSystemTrayIcon::Trigger && m_activatedByPanel;
    if (reason == QSystemTrayIcon::DoubleClick || activated)
        emit doubleClicked();
    else if (reason == QSystemTrayIcon::Context)
        ShowTrayMenu();
}

void CSystemTray::ShowTrayMenu()
{
    CMenuEx menu;
    CMenuEx* subMenu = menu.LoadFromResource(m_nid.uID) ? menu.GetSubMenuEx(0) : nullptr;
    if (!subMenu) {
        qCWarning(lcSkin) << "The tray menu" << m_nid.uID << "cannot be read";
        return;
    }
    skin::menuhandle::SetMenuDefaultItem(subMenu->GetSafeHmenu(), m_nDefaultItem, m_bDefaultByPos);
    const QPoint cursor = QCursor::pos();
    if (m_window && m_window->isVisible())
        m_window->activateWindow();
    emit menuAboutToShow(subMenu);
    QPointer<CSystemTray> self(this);
    const unsigned command = subMenu->TrackPopupMenu(cursor.x(), cursor.y(), m_window);
    menu.DestroyContents();
    if (self && command != 0)
        emit commandChosen(command);
}

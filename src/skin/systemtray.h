#pragma once

#include "base/clientmessages.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>

namespace skin {

// What the desktop reports of the icon, as the mouse message it stands for. The tray hosts
// report a right click (as it happens), a left press, a left double click and a middle click;
// a mouse moving over the icon is never reported.
unsigned TrayMouseMessage(QSystemTrayIcon::ActivationReason reason);

} // namespace skin

// The description of the icon handed to the desktop.
struct NOTIFYICONDATA {
    QPointer<QObject> hWnd;
    unsigned uID = 0;
    unsigned uFlags = 0;
    unsigned uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;
};

// One icon in the desktop's notification area. What the player does with it reaches the
// target window as the callback message with a command code: a double click asks it to hide
// or show itself, a right click opens the settings menu at the cursor.
class CSystemTray : public QObject {
    Q_OBJECT

public:
    CSystemTray();
    ~CSystemTray() override;

    // Creates the hidden window the desktop reports to and adds the icon; true when the
    // desktop took it. parent, when given, receives the reports in place of the hidden window.
    bool AddToTray(QObject* parent, unsigned callbackMessage, const QString& tip, const QIcon& icon,
                   unsigned id);
    void RemoveFromTray();
    bool SetDefaultItem(unsigned item, bool byPosition);
    void SetTooltipText(const QString& tip);
    // A short message at the icon, as the desktop shows them; false without an icon.
    bool ShowMessage(const QString& title, const QString& text, bool warning);

    bool HasWindow() const { return m_hiddenWindow != nullptr; }
    void DestroyWindow();

    // Reports of the icon arrive here; everything else is left alone.
    bool WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t OnIconNotify(std::uintptr_t wParam, std::intptr_t lParam);

signals:
    // The player clicked the last message shown.
    void messageClicked();

public:
    bool m_bIconAdded = false;
    NOTIFYICONDATA m_nid;
    unsigned m_nDefaultItem = 0;
    bool m_bDefaultByPos = true;
    QPointer<QObject> m_pTargetWnd;

private:
    void PostToTarget(std::intptr_t code, std::uintptr_t wParam = 0);
    std::intptr_t ShowTrayMenu();
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QObject> m_hiddenWindow;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class CMenuEx;
class QWidget;

// The description of the icon handed to the desktop.
struct NOTIFYICONDATA {
    // The menu resource of the icon's right-click menu.
    unsigned uID = 0;
    QIcon hIcon;
    QString szTip;
};

// One icon in the desktop's notification area. A double click is reported for the window to
// hide or show itself; a right click opens the menu at the cursor, which the window fills in
// before it shows and whose choice it is told.
class CSystemTray : public QObject {
    Q_OBJECT

public:
    // window is the one the menu belongs to: it comes to the front when the menu opens, and
    // the menu closes when it goes.
    explicit CSystemTray(QWidget* window = nullptr);
    ~CSystemTray() override;

    // Adds the icon, with the menu of resource menuId; true when the desktop took it.
    bool AddToTray(const QString& tip, const QIcon& icon, unsigned menuId);
    void RemoveFromTray();
    bool SetDefaultItem(unsigned item, bool byPosition);
    void SetTooltipText(const QString& tip);
    // A short message at the icon, as the desktop shows them; false without an icon.
    bool ShowMessage(const QString& title, const QString& text, bool warning);

    // What the desktop reports of the icon. The tray hosts report a right click, a left press,
    // a left double click and a middle click; only the double and the right click mean
    // something here, and a StatusNotifier panel's activation, which stands for the double
    // click.
    void OnIconNotify(QSystemTrayIcon::ActivationReason reason);

signals:
    void doubleClicked();
    // The menu is about to show: its texts and states are the window's to set.
    void menuAboutToShow(CMenuEx* menu);
    // The player chose the item with this command id.
    void commandChosen(unsigned command);
    // The player clicked the last message shown.
    void messageClicked();

public:
    bool m_bIconAdded = false;
    NOTIFYICONDATA m_nid;
    unsigned m_nDefaultItem = 0;
    bool m_bDefaultByPos = true;

private:
    void ShowTrayMenu();

    QPointer<QWidget> m_window;
    // Whether the icon went to a StatusNotifier panel rather than an old-style tray.
    bool m_activatedByPanel = false;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

#pragma once

#include <QObject>
#include <QPointer>

class CDialogWeb;
class QShortcut;
class QWidget;

// The game page alone on the whole screen, asked for by the player (F11, the menus) or by the
// page itself; F11 or Escape leave it for the window's earlier state. Only a game page may.
class FullScreen : public QObject {
    Q_OBJECT

public:
    // The window that fills the screen, hosting the page of web.
    FullScreen(QWidget& window, CDialogWeb& web);

    // Follows the page's own requests; call once the page exists.
    void FollowPage();
    // Allowed once a game page is shown.
    void Allow();
    bool IsOn() const { return m_bFullScreen; }
    void Toggle();
    void Enter();
    void Leave();

signals:
    // The window entered or left it: its frame is laid out anew.
    void changed();

private:
    void FollowPageFullScreen(bool on);

    QWidget& m_window;
    CDialogWeb& m_web;
    bool m_bAllowed = false;
    bool m_bFullScreen = false;
    // Set when the page asked for the full screen, which it may then also end.
    bool m_bFullScreenByPage = false;
    QShortcut* m_pLeaveFullScreenKey;
};

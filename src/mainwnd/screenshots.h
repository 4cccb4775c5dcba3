#pragma once

#include <QObject>
#include <QString>

class CDialogWeb;
class CSystemTray;
class QWidget;

namespace platform {
class Shell;
} // namespace platform

// Pictures of the game page as it is on screen, saved into the game's folder of the user's
// pictures; the tray says where, and a click on its message opens that folder.
class Screenshots : public QObject {
    Q_OBJECT

public:
    // The page of web, shown in window; tray tells the player, shell opens the folder.
    Screenshots(QWidget& window, CDialogWeb& web, CSystemTray& tray, platform::Shell& shell);

    // Only a game page on screen is taken.
    void Take(bool inGame);

private:
    void OpenFolder();

    QWidget& m_window;
    CDialogWeb& m_web;
    CSystemTray& m_tray;
    platform::Shell& m_shell;
    // Where the last screenshot went; empty when the last one failed.
    QString m_screenshotFolder;
};

#pragma once

#include <QObject>
#include <QString>

class CDialogWeb;
class CSystemTray;
class PlayerSettings;

// The player's mute choice, remembered in settings and shown in the tray's tip, and the boss
// key's silence: a hidden window's page plays nothing, whatever the player chose.
class Sound : public QObject {
    Q_OBJECT

public:
    // The page of web plays; tray shows trayTip, with a word when muted.
    Sound(PlayerSettings& settings, CDialogWeb& web, CSystemTray& tray, QString trayTip);

    void ToggleMute(bool windowShown);
    // Call on every show and hide of the window by the client.
    void Apply(bool windowShown);

private:
    PlayerSettings& m_settings;
    CDialogWeb& m_web;
    CSystemTray& m_tray;
    const QString m_trayTip;
};

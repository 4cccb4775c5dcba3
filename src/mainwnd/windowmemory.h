#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

class PlayerSettings;
class QWidget;

// The game window's size, place and maximised state, written once each change has settled and
// brought back at the next start into a game.
class WindowMemory : public QObject {
    Q_OBJECT

public:
    // The game window is window, never smaller than minimum; settings keep it.
    WindowMemory(QWidget& window, PlayerSettings& settings, QSize minimum);

    // The window turns into the game window: placed as remembered, on a screen that is still
    // there, or maximised. Only the game window is remembered, not the lobby.
    void EnterGame();
    // The window moved, was resized or changed its state.
    void GameWindowChanged();

private:
    void RestoreGameWindow();
    void RememberGameWindow();

    QWidget& m_window;
    PlayerSettings& m_settings;
    const QSize m_minimum;
    bool m_bInGame = false;
    // Runs from the game window's last change until it has settled.
    QTimer m_windowSettleTimer;
    // The game window's last normal geometry, which a maximised window returns to.
    QRect m_rcGameNormal;
};

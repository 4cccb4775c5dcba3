#pragma once

#include <QObject>
#include <QSize>

class CDialogWeb;
class FrameButtons;
class FullScreen;
class QWidget;

// Where the frame's parts go at the window's size: the page, the buttons and the window's
// shape, in the lobby, in a game and in full screen; and the game window's size rules.
class FrameLayout : public QObject {
    Q_OBJECT

public:
    FrameLayout(QWidget& window, CDialogWeb& web, FrameButtons& buttons,
                const FullScreen& fullScreen, QSize minimum);

    // After a change of the window's size.
    void LayoutFrame(bool inGame);
    // Lays the frame out again even when the size stayed, as on entering or leaving full screen.
    void RelayOutFrame(bool inGame);

signals:
    // The frame was laid out anew and must be painted now.
    void laidOut();

private:
    bool ApplyGameSizeRules();
    void PlaceGameChildren(const QSize& client);
    void PlaceLobbyChildren();
    void PlaceFullScreenPage(const QSize& client);

    QWidget& m_window;
    CDialogWeb& m_web;
    FrameButtons& m_buttons;
    const FullScreen& m_fullScreen;
    const QSize m_minimum;
    QSize m_lastClient;
};

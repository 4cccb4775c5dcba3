#pragma once

#include "mainwnd/clientcommands.h"
#include "mainwnd/zoominput.h"

#include <QObject>

class CDialogWeb;
class PlayerSettings;
class QWidget;

// The game page's zoom, in a browser's steps, remembered for the next start; the lobby's page
// stays at the size its skin is drawn for. Ctrl with + - 0 or the wheel anywhere in window
// asks for a step.
class PageZoom : public QObject {
    Q_OBJECT

public:
    PageZoom(QWidget& window, CDialogWeb& web, PlayerSettings& settings);

    // ZoomIn, ZoomOut or ZoomReset; the lobby's page keeps its size.
    void Zoom(mainwnd::ClientAction action);
    // The game page gets the remembered zoom.
    void EnterGame();

private:
    int GameZoomPercent() const;

    CDialogWeb& m_web;
    PlayerSettings& m_settings;
    ZoomInput m_input;
    bool m_bInGame = false;
};

#pragma once

#include "mainwnd/clientcommands.h"
#include "skin/multibuttonbitmap.h"
#include "skin/tbbuttonbitmap6.h"

#include <QObject>
#include <QString>

#include <functional>

class QImage;
class QWidget;

// The picture buttons of the frame: in the lobby the four platform plaques and the two
// lanterns, in a game the settings button, the window buttons and the platform links. It
// draws them, hands them the mouse and reports what their clicks ask for.
class FrameButtons : public QObject {
    Q_OBJECT

public:
    // The buttons belong to window; rechargeAddress tells where the game caption's recharge
    // link goes at the moment of the click.
    FrameButtons(QWidget& window, std::function<QString()> rechargeAddress);

    void Draw(QImage& surface, bool inGame);
    void FilterMouse(ButtonMouse mouse, const QPoint& point, bool inGame);
    // Whether a point of the window lies on one of the mode's buttons.
    bool HitsAny(const QPoint& point, bool inGame) const;

    void PlaceGameButtons(int clientWidth);
    void PlaceLobbyButtons();

    // The part of the window buttons under a point: 0 minimise, 1 maximise, 2 close; -1 none.
    int WindowButtonAt(const QPoint& point) const;
    // The mouse is over a platform link of the game caption.
    bool LinkIsHot() const { return m_btnLinkGroup.IsHot(); }
    QRect SettingsButtonBounds() const { return m_btnMenu.GetBounds(); }

signals:
    void redrawRequested();
    void settingsMenuRequested();
    void actionRequested(mainwnd::ClientAction action);
    void addressRequested(const QString& address);

private:
    void ConfigureStrips(QWidget& window);
    void ConfigureLobbyButtons(QWidget& window);
    void ConnectLobbyButton(CTBButtonBitmap6& button, const std::function<void()>& onClick);
    void OnLinkPart(int part);

    std::function<QString()> m_rechargeAddress;
    CMultiButtonBitmap m_btnMenu;
    CMultiButtonBitmap m_btnSysGroup;
    CMultiButtonBitmap m_btnLinkGroup;
    CTBButtonBitmap6 m_btnOfficial;
    CTBButtonBitmap6 m_btnRecharge;
    CTBButtonBitmap6 m_btnForum;
    CTBButtonBitmap6 m_btnService;
    CTBButtonBitmap6 m_btnClose;
    CTBButtonBitmap6 m_btnMinimize;
};

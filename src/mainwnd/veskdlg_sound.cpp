#include "mainwnd/veskdlg.h"

#include "base/texttable.h"

#include <QHideEvent>
#include <QShowEvent>

void CVeskDlg::ToggleMute()
{
    m_settings.SetMuted(!m_settings.Muted());
    ApplySound();
}

// Every hide of the window by the client (the hide key, the tray, the menu) and every show
// (those, or a later start bringing the client forward); the desktop's minimising is not hiding.
void CVeskDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        ApplySound();
    emit shownChanged(isVisible());
}

void CVeskDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        ApplySound();
    emit shownChanged(isVisible());
}

// Hiding the window is the boss key: the page goes silent with it, whatever the player chose,
// and the player's own choice comes back with the window.
void CVeskDlg::ApplySound()
{
    const bool muted = m_settings.Muted();
    m_dlgWeb.SetAudioMuted(muted || !isVisible());
    const QString tip = WithAccount(TextGameName);
    m_tray.SetTooltipText(muted ? tip + TextTrayMutedSuffix : tip);
}

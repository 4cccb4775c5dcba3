/*
 * Combines the stored mute choice with the window's visibility: a toggle flips the setting, then
 * reapplies the page's audio and the tray tip.
 */
#include "mainwnd/sound.h"

#include "base/texttable.h"
#include "platform/playersettings.h"
#include "skin/systemtray.h"
#include "webhost/dialogweb.h"

Sound::Sound(PlayerSettings& settings, CDialogWeb& web, CSystemTray& tray, QString trayTip)
    : m_settings(settings), m_web(web), m_tray(tray), m_trayTip(std::move(trayTip))
{
}

void Sound::ToggleMute(bool windowShown)
{
    m_settings.SetMuted(!m_settings.Muted());
    Apply(windowShown);
}

void Sound::Apply(bool windowShown)
{
    const bool muted = m_settings.Muted();
    m_web.SetAudioMuted(muted || !windowShown);
    // The tip follows the player's choice alone, not the hiding.
    m_tray.SetTooltipText(muted ? m_trayTip + TextTrayMutedSuffix : m_trayTip);
}

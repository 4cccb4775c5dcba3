#include "mainwnd/windowmemory.h"

#include "mainwnd/mainwndlog.h"
#include "mainwnd/windowplacement.h"
#include "platform/playersettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// What the window manager reports while it carries out a change (a state it has not caught
// up with yet, the steps of a drag) is not the player's window: it is written once it has
// stood this long.
constexpr int kWindowSettleMs = 250;

QList<QRect> ScreenWorkAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

bool SameWindow(const std::optional<platform::SavedWindow>& saved,
                const platform::SavedWindow& window)
{
    return saved && saved->normalGeometry == window.normalGeometry &&
           saved->maximised == window.maximised;
}

} // namespace

WindowMemory::WindowMemory(QWidget& window, PlayerSettings& settings, QSize minimum)
    : m_window(window), m_settings(settings), m_minimum(minimum)
{
    m_windowSettleTimer.setSingleShot(true);
    m_windowSettleTimer.callOnTimeout(this, &WindowMemory::RememberGameWindow);
}

void WindowMemory::EnterGame()
{
    m_bInGame = true;
    RestoreGameWindow();
}

void WindowMemory::RestoreGameWindow()
{
    // Placed and maximised while it stays mapped: a window unmapped and mapped again at once
    // may reach the window manager as a fresh window that keeps its old size.
    const std::optional<platform::SavedWindow> saved = m_settings.GameWindow();
    if (!saved) {
        m_window.showMaximized();
        return;
    }
    m_rcGameNormal =
        mainwnd::PlaceSavedWindow(saved->normalGeometry, ScreenWorkAreas(),
                                  QGuiApplication::primaryScreen()->availableGeometry(), m_minimum);
    qCDebug(lcMainWnd) << "game window back at" << m_rcGameNormal
                       << (saved->maximised ? "maximised" : "");
    m_window.setGeometry(m_rcGameNormal);
    if (saved->maximised)
        m_window.showMaximized();
}

void WindowMemory::GameWindowChanged()
{
    if (m_bInGame)
        m_windowSettleTimer.start(kWindowSettleMs);
}

void WindowMemory::RememberGameWindow()
{
    if (!mainwnd::RemembersGameWindow(m_bInGame, m_window.isVisible(), m_window.windowState()))
        return;
    const bool maximised = m_window.isMaximized();
    if (!maximised)
        m_rcGameNormal = m_window.geometry();
    // Maximised straight from the lobby, it returns to where Qt says.
    const platform::SavedWindow window{
        m_rcGameNormal.isValid() ? m_rcGameNormal : m_window.normalGeometry(), maximised};
    if (SameWindow(m_settings.GameWindow(), window))
        return;
    m_settings.SetGameWindow(window);
}

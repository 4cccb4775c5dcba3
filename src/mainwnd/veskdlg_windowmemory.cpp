#include "mainwnd/veskdlg.h"

#include "mainwnd/mainwndlog.h"
#include "mainwnd/windowplacement.h"
#include "platform/playersettings.h"

#include <QGuiApplication>
#include <QScreen>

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

void CVeskDlg::RestoreGameWindow()
{
    // Placed and maximised while it stays mapped: a window unmapped and mapped again at once
    // may reach the window manager as a fresh window that keeps its old size.
    const std::optional<platform::SavedWindow> saved = m_settings.GameWindow();
    if (!saved) {
        showMaximized();
        return;
    }
    m_rcGameNormal = mainwnd::PlaceSavedWindow(
        saved->normalGeometry, ScreenWorkAreas(),
        QGuiApplication::primaryScreen()->availableGeometry(), QSize(m_nMinWidth, m_nMinHeight));
    qCDebug(lcMainWnd) << "game window back at" << m_rcGameNormal
                       << (saved->maximised ? "maximised" : "");
    setGeometry(m_rcGameNormal);
    if (saved->maximised)
        showMaximized();
}

void CVeskDlg::GameWindowChanged()
{
    if (m_bInGame)
        m_windowSettleTimer.start(kWindowSettleMs);
}

void CVeskDlg::RememberGameWindow()
{
    if (!mainwnd::RemembersGameWindow(m_bInGame, isVisible(), windowState()))
        return;
    const bool maximised = isMaximized();
    if (!maximised)
        m_rcGameNormal = geometry();
    // Maximised straight from the lobby, it returns to where Qt says.
    const platform::SavedWindow window{m_rcGameNormal.isValid() ? m_rcGameNormal : normalGeometry(),
                                       maximised};
    if (SameWindow(m_settings.GameWindow(), window))
        return;
    m_settings.SetGameWindow(window);
}

void CVeskDlg::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    GameWindowChanged();
}

void CVeskDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        GameWindowChanged();
    // The keys F5 and F8 go to the client whose window was active last.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
}

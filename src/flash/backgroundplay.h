#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QWebEngineView;

// Keeps the hosted page running at full rate while its window is hidden or minimised, as a
// plug-in game kept running in a hidden window: the engine stops a hidden page's animation
// frames, on which the Flash emulator advances the movie, and slows its timers, which would
// freeze the game and its network heartbeat.
//
// A hidden window takes its view's drawing surface with it, so before the window hides
// the view moves into a holder that counts as shown but never reaches the screen, at the
// same size, so the page's layout does not change; it goes back when the window shows. A
// minimised window keeps the surface, and the page is only told it is visible again.
class BackgroundPlay : public QObject {
public:
    explicit BackgroundPlay(QWebEngineView* view);

    // Before the view's window hides.
    void Park();
    // Once the view's window shows again; nothing when the view is not parked.
    void Return();
    bool IsParked() const { return m_home != nullptr; }

private:
    void KeepPageVisible(bool visible);

    QPointer<QWebEngineView> m_view;
    QWidget m_holder;
    QPointer<QWidget> m_home;
    QRect m_geometry;
    bool m_hadFocus = false;
};

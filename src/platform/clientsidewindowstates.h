#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace platform {

// What the window manager does with a window's states, as it names them among what it
// supports. A tiling manager such as i3 keeps neither a maximised nor a minimised window: it
// floats a window and ignores the requests.
struct ManagedStates {
    bool maximise = true;
    bool minimise = true;
};
ManagedStates WindowManagerStates();

// The window states the window manager does not keep, kept by the client: maximised, the
// window covers the screen's available area by its own geometry and goes back to where it
// was when it leaves the state; minimised, it leaves the screen as a hidden window does.
// Where the manager keeps both, it does nothing.
class ClientSideWindowStates : public QObject {
public:
    explicit ClientSideWindowStates(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowMaximised(Qt::WindowStates before, Qt::WindowStates now);
    void PlaceKeepingState(const QRect& geometry, Qt::WindowStates state);
    void FollowMinimised(Qt::WindowStates before, Qt::WindowStates now);

    QPointer<QWidget> m_window;
    ManagedStates m_managed;
    QRect m_normalGeometry;
    // While the client puts back a state that Qt dropped when it placed the window.
    bool m_restoringState = false;
};

} // namespace platform

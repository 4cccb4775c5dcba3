#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace platform {

// Whether the window manager keeps a maximised state (it names _NET_WM_STATE_MAXIMIZED_* among
// what it supports). A tiling manager such as i3 does not: it floats a window and ignores the
// request to maximise it.
bool WindowManagerMaximises();

// Maximising where the window manager has no maximised state: the window covers the screen's
// available area by its own geometry, and is put back where it was when it leaves the state.
// Where the manager maximises, it does nothing.
class ClientSideMaximise : public QObject {
public:
    explicit ClientSideMaximise(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(Qt::WindowStates before, Qt::WindowStates now);

    QPointer<QWidget> m_window;
    QRect m_normalGeometry;
};

} // namespace platform

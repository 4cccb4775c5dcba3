#pragma once

#include "mainwnd/clientcommands.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Ctrl with + - 0 and Ctrl with the wheel, wherever they go inside one window: to the window
// itself or to the hosted page and its Flash movie, which would otherwise take them (and the
// browser engine would zoom the page on Ctrl+wheel by itself). It watches the whole
// application, because the engine replaces the widget that draws the page across
// navigations. What it takes never reaches the page.
class ZoomInput : public QObject {
    Q_OBJECT

public:
    explicit ZoomInput(QWidget* window);

signals:
    void zoomRequested(mainwnd::ClientAction action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

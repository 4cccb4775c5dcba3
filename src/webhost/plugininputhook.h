#pragma once

#include <QObject>
#include <QPointer>

class QWebEngineView;
class QWidget;

// Keeps right clicks out of the hosted page: right-button presses and double-clicks never
// reach it (a press focuses the page instead), releases pass. The engine replaces the
// widget that draws the page across navigations, so the host calls HookPluginWindows
// whenever it may have changed; a widget already hooked is left alone.
class PluginInputHook : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void HookPluginWindows(QWebEngineView* view);
    // Hooks the widget that draws the page, unhooking the one it replaces.
    void Hook(QWidget* page);
    QWidget* HookedWidget() const { return m_hookedPage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_hookedPage;
};

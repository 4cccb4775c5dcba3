#pragma once

#include <QObject>
#include <QPointer>

class QWebEngineView;
class QWidget;

// Keeps right clicks out of the hosted page: right-button presses and double-clicks never
// reach it (a press focuses the page instead), releases pass. The engine replaces the
// widget that draws the page across navigations and lays the new one out in the view: a
// followed view is hooked again then; a widget already hooked is left alone.
class PluginInputHook : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Hooks the view's page now and whenever the view lays out a new one.
    void Follow(QWebEngineView* view);
    void HookPluginWindows(QWebEngineView* view);
    // Hooks the widget that draws the page, unhooking the one it replaces.
    void Hook(QWidget* page);
    QWidget* HookedWidget() const { return m_hookedPage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterPageInput(QObject* watched, QEvent* event);

    QPointer<QWebEngineView> m_view;
    QPointer<QWidget> m_hookedPage;
};

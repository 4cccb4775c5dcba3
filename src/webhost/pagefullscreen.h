#pragma once

#include <QObject>
#include <QPointer>

class QWebEngineFullScreenRequest;
class QWebEnginePage;

// The page's own full screen (the Fullscreen API, through which the Flash emulator shows a
// movie full screen). The engine only draws the page as full screen; the window that hosts
// the view follows changed() and fills the screen itself. A page may enter it only while
// permitted; leaving is always granted.
class PageFullScreen : public QObject {
    Q_OBJECT

public:
    explicit PageFullScreen(QWebEnginePage* page);

    void SetPermitted(bool permitted) { m_permitted = permitted; }
    bool IsOn() const { return m_on; }
    // Tells the page that its full screen is over; the page answers with a request to leave.
    void Exit();

signals:
    void changed(bool on);

private:
    void OnRequest(QWebEngineFullScreenRequest request);

    QPointer<QWebEnginePage> m_page;
    bool m_permitted = false;
    bool m_on = false;
};

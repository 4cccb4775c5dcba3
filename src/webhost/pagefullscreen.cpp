/*
 * Answers the page's full-screen requests and keeps m_on in step with those accepted, so changed
 * is emitted only when the state turns. Exit leaves m_on alone: it falls when the page's request
 * to leave reaches OnRequest.
 */
#include "webhost/pagefullscreen.h"

#include "webhost/webhostlog.h"

#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>

PageFullScreen::PageFullScreen(QWebEnginePage* page) : m_page(page)
{
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &PageFullScreen::OnRequest);
}

void PageFullScreen::Exit()
{
    if (m_on && m_page)
        m_page->triggerAction(QWebEnginePage::ExitFullScreen);
}

void PageFullScreen::OnRequest(QWebEngineFullScreenRequest request)
{
    // Permission counts at entry alone; withdrawing it does not end a full screen already on.
    if (request.toggleOn() && !m_permitted) {
        qCDebug(lcWebHost) << "Full screen refused to" << request.origin().toDisplayString()
                           << "outside a game";
        request.reject();
        return;
    }
    request.accept();
    if (m_on == request.toggleOn())
        return;
    m_on = request.toggleOn();
    emit changed(m_on);
}

#include "webhost/webuicontroller.h"

#include "webhost/hostpage.h"
#include "webhost/webbrowser2.h"

#include <QWebEngineSettings>

CWebUIController::~CWebUIController()
{
    SetBrowser(nullptr);
}

void CWebUIController::SetBrowser(CWebBrowser2* browser)
{
    QObject::disconnect(m_navigateComplete);
    m_pBrowser = browser;
    if (browser == nullptr)
        return;
    m_navigateComplete = QObject::connect(browser, &CWebBrowser2::NavigateComplete2, browser,
                                          [this](const QString&) { AttachToDocument(); });
    AttachToDocument();
}

void CWebUIController::AttachToDocument()
{
    if (m_pBrowser)
        m_pBrowser->Page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
}

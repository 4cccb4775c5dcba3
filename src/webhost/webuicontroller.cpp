#include "webhost/webuicontroller.h"

#include "webhost/hostpage.h"
#include "webhost/webbrowser2.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

const QString kBorderScriptName = QStringLiteral("vesk-3d-border");

// The sunken two-pixel border that framed documents in classic browser controls.
QWebEngineScript BorderScript()
{
    QWebEngineScript script;
    script.setName(kBorderScriptName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral("(function () { var s = document.createElement('style');"
                                        " s.textContent = 'html { border: 2px inset; }';"
                                        " document.documentElement.appendChild(s); })();"));
    return script;
}

} // namespace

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
    if (!m_pBrowser)
        return;
    HostPage* page = m_pBrowser->Page();
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, m_bScrollBars);
    QWebEngineScriptCollection& scripts = page->scripts();
    const bool hasBorder = !scripts.find(kBorderScriptName).isEmpty();
    if (m_b3DBorder && !hasBorder)
        scripts.insert(BorderScript());
    else if (!m_b3DBorder && hasBorder)
        scripts.remove(scripts.find(kBorderScriptName).first());
}

#include "webhost/webbrowser2.h"

#include "webhost/hostpage.h"
#include "webhost/webhostlog.h"

#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <memory>

CWebBrowser2::CWebBrowser2(QWidget* parent, QWebEngineProfile* profile, platform::Shell& shell,
                           const QUrl& landingPage)
    : QObject(parent), m_view(new QWebEngineView(parent)),
      m_page(new HostPage(profile, shell, landingPage, m_view))
{
    m_view->setPage(m_page);
    ConnectPageEvents();
}

// The browser goes with its wrapper: a view left behind on a window without a native
// surface would still try to render.
CWebBrowser2::~CWebBrowser2()
{
    delete m_view.data();
}

void CWebBrowser2::SetAudioMuted(bool muted)
{
    m_page->setAudioMuted(muted);
}

void CWebBrowser2::ConnectPageEvents()
{
    connect(m_page, &QWebEnginePage::audioMutedChanged, this,
            [](bool muted) { qCInfo(lcWebHost) << "page sound" << (muted ? "muted" : "on"); });
    connect(m_page, &HostPage::navigationRequested, this,
            [this](const QUrl& url) { emit BeforeNavigate2(url.toString()); });
    connect(m_page, &QWebEnginePage::urlChanged, this,
            [this](const QUrl& url) { emit NavigateComplete2(url.toString()); });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        if (progress == 100)
            emit DownloadComplete();
    });
    // A load that fails leaves the page's address where it was (the engine's error page is
    // off); the completion names the address that was loading.
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& loading) {
                if (loading.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    emit DocumentComplete(loading.url().toString());
            });
}

void CWebBrowser2::Navigate(const QString& url)
{
    m_page->setUrl(QUrl(url));
}

void CWebBrowser2::Refresh()
{
    // The engine reloads the page it shows. Until the first page arrives that is the blank
    // page the view starts on, and reloading it drops the page on its way: the window stayed
    // blank, and every further reload kept it so.
    const QUrl shown = m_page->history()->currentItem().url();
    const bool firstPageOnItsWay =
        (shown.isEmpty() || shown == QUrl(QStringLiteral("about:blank"))) && m_page->url() != shown;
    if (firstPageOnItsWay)
        m_page->load(m_page->url());
    else
        m_page->triggerAction(QWebEnginePage::Reload);
}

void CWebBrowser2::Stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void CWebBrowser2::SetSilent(bool silent)
{
    m_page->SuppressDialogs(silent);
}

void CWebBrowser2::CallScriptFunction(const QString& name,
                                      std::function<void(const webhost::PageScriptResult&)> done)
{
    // Whichever comes first, the page's answer or the bound, finishes the call.
    auto finish =
        std::make_shared<std::function<void(const webhost::PageScriptResult&)>>(std::move(done));
    auto deliver = [finish](const webhost::PageScriptResult& result) {
        if (!*finish)
            return false;
        auto callback = std::move(*finish);
        *finish = nullptr;
        callback(result);
        return true;
    };
    QTimer::singleShot(kScriptAnswerBoundMs, this, [deliver, name] {
        if (deliver({}))
            qCWarning(lcWebHost, "The page's %s() did not answer within %d ms", qPrintable(name),
                      kScriptAnswerBoundMs);
    });
    QPointer<CWebBrowser2> guard(this);
    m_page->runJavaScript(webhost::PageFunctionCallScript(name),
                          [guard, deliver](const QVariant& value) {
                              if (guard)
                                  deliver(webhost::InterpretPageScriptResult(value));
                          });
}

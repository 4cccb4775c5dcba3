#pragma once

#include "platform/shell.h"
#include "webhost/pagescript.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineView>

#include <functional>

class HostPage;
class QWebEngineProfile;
class QWidget;

// The hosted browser: a web view with the operations the browser host uses, raising its
// navigation events with the address as text.
class CWebBrowser2 : public QObject {
    Q_OBJECT

public:
    // Creates the view as a child of parent, its page in profile.
    // Links the page opens for the desktop go to shell, which must outlive the browser; those
    // on the landing page's site open in the browser itself.
    CWebBrowser2(QWidget* parent, QWebEngineProfile* profile, platform::Shell& shell,
                 const QUrl& landingPage);
    ~CWebBrowser2() override;

    QWebEngineView* View() const { return m_view; }
    HostPage* Page() const { return m_page; }

    void Navigate(const QString& url);
    void Refresh();
    void Stop();
    // A silent browser answers every dialog its page asks for at once and unseen, and closes
    // the one on screen (HostPage::SuppressDialogs): the client silences it while it leaves.
    void SetSilent(bool silent);
    // Silences everything the page plays (media elements, Web Audio, the Flash emulator).
    void SetAudioMuted(bool muted);

    // Calls the page's function of that name; done runs once, with a result that says the
    // call failed when the page has no such function or does not answer within the bound.
    void CallScriptFunction(const QString& name,
                            std::function<void(const webhost::PageScriptResult&)> done);

    static constexpr int kScriptAnswerBoundMs = 1000;

signals:
    void BeforeNavigate2(const QString& url);
    void NavigateComplete2(const QString& url);
    void DocumentComplete(const QString& url);
    void DownloadComplete();

private:
    void ConnectPageEvents();

    // Where links for the desktop's browser go.
    QPointer<QWebEngineView> m_view;
    HostPage* m_page;
};

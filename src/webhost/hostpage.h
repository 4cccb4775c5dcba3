#pragma once

#include <QWebEnginePage>

// The hosted page: reports every navigation request, of the top-level page and of every
// frame, before it goes ahead; keeps the page's own dialogs unless told to be silent; writes
// its console to the log.
class HostPage : public QWebEnginePage {
    Q_OBJECT

public:
    HostPage(QWebEngineProfile* profile, QObject* parent);

    void SetSilent(bool silent) { m_bSilent = silent; }

signals:
    void navigationRequested(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    bool m_bSilent = false;
};

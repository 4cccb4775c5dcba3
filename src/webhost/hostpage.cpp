#include "webhost/hostpage.h"

HostPage::HostPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool HostPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    emit navigationRequested(url);
    return true;
}

void HostPage::javaScriptAlert(const QUrl& securityOrigin, const QString& message)
{
    if (!m_bSilent)
        QWebEnginePage::javaScriptAlert(securityOrigin, message);
}

bool HostPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& message)
{
    return !m_bSilent && QWebEnginePage::javaScriptConfirm(securityOrigin, message);
}

bool HostPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                                const QString& defaultValue, QString* result)
{
    return !m_bSilent &&
           QWebEnginePage::javaScriptPrompt(securityOrigin, message, defaultValue, result);
}

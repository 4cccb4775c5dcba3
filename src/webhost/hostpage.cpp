#include "webhost/hostpage.h"

#include "webhost/webhostlog.h"

namespace {

// The Flash injection script's own source, as the engine names it.
const QString kInjectionSource = QStringLiteral("userscript:vesk-flash");

} // namespace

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

// The injection script speaks for the client (it warns when a page cannot play Flash); the
// page's own messages, the emulator's among them, go to their own category.
void HostPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                        int lineNumber, const QString& sourceID)
{
    if (sourceID == kInjectionSource) {
        qCWarning(lcWebHost, "%s", qPrintable(message));
        return;
    }
    // Pages may write to their console many times a second; nothing is formatted for a
    // category that is off.
    const QtMsgType type = level == InfoMessageLevel      ? QtInfoMsg
                           : level == WarningMessageLevel ? QtWarningMsg
                                                          : QtCriticalMsg;
    if (!lcPage().isEnabled(type))
        return;
    const QByteArray line =
        QStringLiteral("%1:%2: %3").arg(sourceID, QString::number(lineNumber), message).toUtf8();
    switch (level) {
    case InfoMessageLevel:
        qCInfo(lcPage, "%s", line.constData());
        break;
    case WarningMessageLevel:
        qCWarning(lcPage, "%s", line.constData());
        break;
    case ErrorMessageLevel:
        qCCritical(lcPage, "%s", line.constData());
        break;
    }
}

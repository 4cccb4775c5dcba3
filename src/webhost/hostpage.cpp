#include "webhost/hostpage.h"

#include "base/addresssettings.h"
#include "platform/shell.h"
#include "webhost/navigationrules.h"
#include "webhost/webhostlog.h"
#include "webhost/windowopenscript.h"

#include <QCoreApplication>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// The Flash injection script's own source, as the engine names it.
const QString kInjectionSource = QStringLiteral("userscript:vesk-flash");

// The engine asks the leave-page question (beforeunload) as a confirm with its own words.
bool IsLeavePageQuestion(const QString& message)
{
    return message ==
           QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that "
                                       "you made may not be saved.");
}

} // namespace

HostPage::HostPage(QWebEngineProfile* profile, platform::Shell& shell, QObject* parent)
    : QWebEnginePage(profile, parent), m_shell(shell)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    scripts().insert(webhost::WindowOpenScript());
    connect(this, &QWebEnginePage::newWindowRequested, this, &HostPage::OpenNewWindow);
}

bool HostPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    emit navigationRequested(url);
    return true;
}

void HostPage::javaScriptAlert(const QUrl&, const QString& message)
{
    m_dialogs.Ask(PageDialogKind::Alert, message, {});
}

bool HostPage::javaScriptConfirm(const QUrl&, const QString& message)
{
    const PageDialogKind kind =
        IsLeavePageQuestion(message) ? PageDialogKind::LeavePage : PageDialogKind::Confirm;
    return m_dialogs.Ask(kind, message, {}).accepted;
}

bool HostPage::javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue,
                                QString* result)
{
    const PageDialogAnswer answer = m_dialogs.Ask(PageDialogKind::Prompt, message, defaultValue);
    if (answer.accepted)
        *result = answer.text;
    return answer.accepted;
}

// A window of its own is what only a player's click may ask for; the engine refuses most
// others before they get here.
void HostPage::OpenNewWindow(QWebEngineNewWindowRequest& request)
{
    const QUrl address = request.requestedUrl();
    if (!request.isUserInitiated()) {
        qCDebug(lcWebHost, "A window the page opened without a click stays closed: %s",
                qPrintable(address.toDisplayString()));
        return;
    }
    switch (webhost::WhereNewWindowOpens(address, QUrl(base::LandingPageUrl()))) {
    case webhost::NewWindowDestination::Client:
        load(address);
        break;
    case webhost::NewWindowDestination::Desktop:
        m_shell.OpenUrl(address.toString());
        break;
    case webhost::NewWindowDestination::Nowhere:
        qCDebug(lcWebHost, "No window opens for %s", qPrintable(address.toDisplayString()));
        break;
    }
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

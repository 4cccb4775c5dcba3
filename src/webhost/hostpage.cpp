#include "webhost/hostpage.h"

#include "flash/ruffleinjection.h"
#include "platform/shell.h"
#include "webhost/navigationrules.h"
#include "webhost/webhostlog.h"
#include "webhost/windowopenscript.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <array>

namespace {

// A page's console may write many lines a second: what the log takes of it in 10 s.
constexpr int kConsoleBurst = 100;
// The client's script says a thing once a document; a page that makes many documents may
// still have it say many.
constexpr int kClientScriptBurst = 20;
constexpr qint64 kLogWindowMs = 10000;

// 128 random bits, as no page can guess them.
QString NewVoice()
{
    std::array<quint32, 4> bits{};
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    QString voice;
    for (const quint32 word : bits)
        voice += QStringLiteral("%1").arg(word, 8, 16, QChar(u'0'));
    return voice + u' ';
}

// The engine asks the leave-page question (beforeunload) as a confirm with its own words.
bool IsLeavePageQuestion(const QString& message)
{
    return message ==
           QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that "
                                       "you made may not be saved.");
}

} // namespace

HostPage::HostPage(QWebEngineProfile* profile, platform::Shell& shell, const QUrl& landingPage,
                   QObject* parent)
    : QWebEnginePage(profile, parent), m_shell(shell), m_landingPage(landingPage),
      m_voice(NewVoice()), m_clientScriptLog(lcWebHost, kClientScriptBurst, kLogWindowMs),
      m_consoleLog(lcPage, kConsoleBurst, kLogWindowMs)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    scripts().insert(webhost::WindowOpenScript());
    scripts().insert(flash::FlashWarningScript(m_voice));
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
    switch (webhost::WhereNewWindowOpens(address, m_landingPage)) {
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

// Only the client's own script can begin a line with the voice; a page's source address
// or script name says nothing, as any page can choose them. The page's lines, the emulator's
// among them, go to their own category.
void HostPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                        int lineNumber, const QString& sourceID)
{
    if (message.startsWith(m_voice)) {
        m_clientScriptLog.Write(QtWarningMsg, message.mid(m_voice.size()));
        return;
    }
    const QtMsgType type = level == InfoMessageLevel      ? QtInfoMsg
                           : level == WarningMessageLevel ? QtWarningMsg
                                                          : QtCriticalMsg;
    // Nothing is formatted for a category that is off.
    if (lcPage().isEnabled(type))
        m_consoleLog.Write(
            type, QStringLiteral("%1:%2: %3").arg(sourceID, QString::number(lineNumber), message));
}

#include "webhost/hostpage.h"

#include "base/addresssettings.h"
#include "platform/shell.h"
#include "webhost/navigationrules.h"
#include "webhost/webhostlog.h"
#include "webhost/windowopenscript.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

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

// What a dialog nobody saw answers. The leave-page question lets the page go, so that a page
// whose dialogs are blocked cannot keep the client on it.
PageDialogAnswer UnseenAnswer(PageDialogKind kind)
{
    return {kind == PageDialogKind::LeavePage, {}, false};
}

// A view moved off screen while the player has its window hidden lives in a holder that
// never shows.
bool IsOnScreen(const QWebEngineView* view)
{
    const QWidget* window = view->window();
    return window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

HostPage::HostPage(QWebEngineProfile* profile, platform::Shell& shell, QObject* parent)
    : QWebEnginePage(profile, parent), m_shell(shell)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    scripts().insert(WindowOpenScript());
    connect(this, &QWebEnginePage::newWindowRequested, this, &HostPage::OpenNewWindow);
    connect(this, &QWebEnginePage::loadingChanged, this, &HostPage::FollowLoading);
    connect(this, &QWebEnginePage::urlChanged, this, [this] { m_dialogGate.UrlChanged(); });
}

void HostPage::SuppressDialogs(bool suppress)
{
    m_dialogGate.Silence(suppress);
    if (suppress && m_shownDialog)
        m_shownDialog->reject();
}

bool HostPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    emit navigationRequested(url);
    return true;
}

void HostPage::javaScriptAlert(const QUrl&, const QString& message)
{
    AskPlayer(PageDialogKind::Alert, message, {});
}

bool HostPage::javaScriptConfirm(const QUrl&, const QString& message)
{
    const PageDialogKind kind =
        IsLeavePageQuestion(message) ? PageDialogKind::LeavePage : PageDialogKind::Confirm;
    return AskPlayer(kind, message, {}).accepted;
}

bool HostPage::javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue,
                                QString* result)
{
    const PageDialogAnswer answer = AskPlayer(PageDialogKind::Prompt, message, defaultValue);
    if (answer.accepted)
        *result = answer.text;
    return answer.accepted;
}

// The engine waits for the answer, so the dialog runs its own event loop; the rest of the
// client goes on meanwhile, and may close the dialog or even the page.
PageDialogAnswer HostPage::AskPlayer(PageDialogKind kind, const QString& message,
                                     const QString& defaultText)
{
    const PageDialogGate::Decision decision = m_dialogGate.Open(PageDialogGate::Clock::now());
    if (decision == PageDialogGate::Decision::AnswerUnseen)
        return UnseenAnswer(kind);

    QPointer<HostPage> self(this);
    QPointer<PageDialog> dialog =
        new PageDialog(kind, message, defaultText,
                       decision == PageDialogGate::Decision::ShowWithBlockOffer, nullptr);
    m_shownDialog = dialog;
    QEventLoop answered;
    connect(dialog, &QDialog::finished, &answered, &QEventLoop::quit);
    PresentWhenOnScreen(dialog);
    answered.exec();

    const PageDialogAnswer answer = dialog ? dialog->Answer() : UnseenAnswer(kind);
    delete dialog.data();
    if (!self)
        return UnseenAnswer(kind);
    if (m_awaitedView)
        m_awaitedView->removeEventFilter(this);
    m_awaitedView = nullptr;
    m_dialogGate.Answered(PageDialogGate::Clock::now(), answer.blockFurther);
    return m_dialogGate.IsSilenced() ? UnseenAnswer(kind) : answer;
}

// Over the client's window, which it keeps from input while it is up. While the player has
// that window hidden the dialog waits, so nothing of the game shows until the player brings
// it back.
void HostPage::PresentWhenOnScreen(PageDialog* dialog)
{
    QWebEngineView* view = QWebEngineView::forPage(this);
    if (!view || IsOnScreen(view)) {
        Present(dialog, view);
        return;
    }
    m_awaitedView = view;
    view->installEventFilter(this);
}

void HostPage::Present(PageDialog* dialog, QWebEngineView* view)
{
    if (view) {
        dialog->setParent(view->window(), dialog->windowFlags());
        dialog->setWindowModality(Qt::WindowModal);
    }
    dialog->show();
    dialog->activateWindow();
}

bool HostPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == m_awaitedView && IsOnScreen(m_awaitedView)) {
        m_awaitedView->removeEventFilter(this);
        if (m_shownDialog && !m_shownDialog->isVisible())
            Present(m_shownDialog, m_awaitedView);
        m_awaitedView = nullptr;
    }
    return QWebEnginePage::eventFilter(watched, event);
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
    switch (WhereNewWindowOpens(address, QUrl(LandingPageUrl()))) {
    case NewWindowDestination::Client:
        load(address);
        break;
    case NewWindowDestination::Desktop:
        m_shell.OpenUrl(address.toString());
        break;
    case NewWindowDestination::Nowhere:
        qCDebug(lcWebHost, "No window opens for %s", qPrintable(address.toDisplayString()));
        break;
    }
}

void HostPage::FollowLoading(const QWebEngineLoadingInfo& loading)
{
    switch (loading.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_dialogGate.LoadStarted();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_dialogGate.LoadEnded(true);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_dialogGate.LoadEnded(loading.isErrorPage());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_dialogGate.LoadEnded(false);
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

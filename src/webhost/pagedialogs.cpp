/*
 * Turns a page's dialog request into a blocking call: Ask consults the gate, builds a PageDialog
 * and runs a local event loop until it finishes. The dialog shows at once, or waits behind an
 * event filter until the view's window is on screen. Meanwhile the page's load and address signals
 * keep feeding the gate, and Suppress can end the wait by rejecting the dialog.
 */
#include "webhost/pagedialogs.h"

#include "base/texttable.h"
#include "webhost/webhostlog.h"

#include <QEvent>
#include <QEventLoop>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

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

PageDialogs::PageDialogs(QWebEnginePage* page) : m_page(page), m_caption(TextAppTitle)
{
    connect(page, &QWebEnginePage::loadingChanged, this, &PageDialogs::FollowLoading);
    connect(page, &QWebEnginePage::urlChanged, this, [this] { m_gate.UrlChanged(); });
}

void PageDialogs::Suppress(bool suppress)
{
    // The gate is silenced before the reject, so Ask finds it silenced when its loop ends and
    // returns the unseen answer: a leave-page question still lets the page go although its dialog
    // was rejected.
    m_gate.Silence(suppress);
    if (suppress && m_shownDialog)
        m_shownDialog->reject();
}

// The engine waits for the answer, so the dialog runs its own event loop; the rest of the
// client goes on meanwhile, and may close the dialog or even the page.
PageDialogAnswer PageDialogs::Ask(PageDialogKind kind, const QString& message,
                                  const QString& defaultText)
{
    const PageDialogGate::Decision decision = m_gate.Open(PageDialogGate::Clock::now());
    if (decision == PageDialogGate::Decision::AnswerUnseen)
        return UnseenAnswer(kind);

    // Both can be deleted while the nested loop runs, the dialog along with the view's window that
    // becomes its parent. The guarded pointers then turn null.
    QPointer<PageDialogs> self(this);
    QPointer<PageDialog> dialog =
        new PageDialog(kind, m_caption, message, defaultText,
                       decision == PageDialogGate::Decision::ShowWithBlockOffer, nullptr);
    m_shownDialog = dialog;
    QEventLoop answered;
    connect(dialog, &QDialog::finished, &answered, &QEventLoop::quit);
    PresentWhenOnScreen(dialog);
    answered.exec();

    const PageDialogAnswer answer = dialog ? dialog->Answer() : UnseenAnswer(kind);
    delete dialog.data();
    // From here on members are used, so a deleted object has to leave first.
    if (!self)
        return UnseenAnswer(kind);
    StopAwaitingView();
    // Ends the gate's showing state; without this each later dialog would be answered unseen.
    m_gate.Answered(PageDialogGate::Clock::now(), answer.blockFurther);
    if (answer.blockFurther)
        qCDebug(lcWebHost, "The player blocked the dialogs of %s",
                qPrintable(m_page->url().toDisplayString()));
    return m_gate.IsSilenced() ? UnseenAnswer(kind) : answer;
}

void PageDialogs::PresentWhenOnScreen(PageDialog* dialog)
{
    QWebEngineView* view = QWebEngineView::forPage(m_page);
    // A page without a view has no window to wait for, so its dialog shows at once without a
    // parent.
    if (!view || IsOnScreen(view)) {
        Present(dialog, view);
        return;
    }
    m_awaitedView = view;
    view->installEventFilter(this);
}

// Over the view's window, which it keeps from input while it is up.
void PageDialogs::Present(PageDialog* dialog, QWebEngineView* view)
{
    if (view) {
        // The flags are passed again because setParent without them would make the dialog a plain
        // child widget inside the window.
        dialog->setParent(view->window(), dialog->windowFlags());
        dialog->setWindowModality(Qt::WindowModal);
    }
    dialog->show();
    dialog->activateWindow();
}

void PageDialogs::StopAwaitingView()
{
    if (m_awaitedView)
        m_awaitedView->removeEventFilter(this);
    m_awaitedView = nullptr;
}

bool PageDialogs::eventFilter(QObject* watched, QEvent* event)
{
    // A view can also be shown inside a window that is itself off screen; the filter then stays
    // for the next Show.
    if (event->type() == QEvent::Show && watched == m_awaitedView && IsOnScreen(m_awaitedView)) {
        // Copied first, as StopAwaitingView clears the member.
        QWebEngineView* view = m_awaitedView;
        StopAwaitingView();
        if (m_shownDialog)
            Present(m_shownDialog, view);
    }
    return QObject::eventFilter(watched, event);
}

void PageDialogs::FollowLoading(const QWebEngineLoadingInfo& loading)
{
    switch (loading.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_gate.LoadStarted();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_gate.LoadEnded(true);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // An error page is a new document and lifts the player's block; a failure that shows none
        // leaves the old document and its block in place.
        m_gate.LoadEnded(loading.isErrorPage());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_gate.LoadEnded(false);
        break;
    }
}

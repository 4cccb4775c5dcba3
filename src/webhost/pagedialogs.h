#pragma once

#include "webhost/pagedialog.h"
#include "webhost/pagedialoggate.h"

#include <QObject>
#include <QPointer>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineView;

// The dialogs a page asks for, run in the client's own window over the view's window: the
// gate says which the player sees, and a dialog waits while the player has that window hidden,
// so nothing of the game shows until the player brings it back.
class PageDialogs : public QObject {
public:
    explicit PageDialogs(QWebEnginePage* page);

    // Returns once the player has answered, or at once with the answer for a dialog nobody
    // sees: an alert returns, a confirm or prompt is cancelled, the leave-page question lets
    // the page go (so a page whose dialogs are blocked cannot keep the client on it).
    PageDialogAnswer Ask(PageDialogKind kind, const QString& message, const QString& defaultText);

    // The dialogs' caption: the client's title, or the server's once the game names it.
    void SetCaption(const QString& caption) { m_caption = caption; }

    // While suppressed every dialog is answered unseen, and the one on screen closes.
    void Suppress(bool suppress);
    bool IsSuppressed() const { return m_gate.IsSilenced(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PresentWhenOnScreen(PageDialog* dialog);
    void Present(PageDialog* dialog, QWebEngineView* view);
    void StopAwaitingView();
    void FollowLoading(const QWebEngineLoadingInfo& loading);

    QWebEnginePage* m_page;
    QString m_caption;
    PageDialogGate m_gate;
    QPointer<PageDialog> m_shownDialog;
    QPointer<QWebEngineView> m_awaitedView;
};

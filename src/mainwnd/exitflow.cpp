#include "mainwnd/exitflow.h"

#include "base/texttable.h"
#include "mainwnd/dialogselect.h"
#include "mainwnd/exitprompt.h"
#include "webhost/dialogweb.h"
#include "webhost/webbrowser2.h"

#include <QMessageBox>

ExitFlow::ExitFlow(QWidget& window, CDialogWeb& web, CDialogSelect& confirm)
    : m_window(window), m_web(web), m_confirm(confirm)
{
    // No to the dialog's question: back to the game, whose dialogs may speak again.
    connect(&m_confirm, &QDialog::rejected, this, [this] { SilencePage(false); });
}

void ExitFlow::Start(const QString& caption)
{
    if (RaiseOpenQuestion())
        return;
    m_strCaption = caption;
    // The page answers later; a second request meanwhile is the same request.
    if (m_bAskingPage)
        return;
    m_bAskingPage = true;
    // An alert or confirm of the page would cover the question or keep the page from
    // answering: from now on the page's dialogs are answered at once, unseen.
    SilencePage(true);
    QPointer<ExitFlow> self(this);
    m_web.CallPageScript(QStringLiteral("logout"), [self](const webhost::PageScriptResult& result) {
        if (!self)
            return;
        if (result.text)
            self->m_strPrompt = mainwnd::ExitPromptText(*result.text);
        self->m_bAskingPage = false;
        self->Ask();
    });
}

bool ExitFlow::RaiseOpenQuestion()
{
    QWidget* open = m_box ? static_cast<QWidget*>(m_box) : &m_confirm;
    if (!open->isVisible())
        return false;
    open->raise();
    open->activateWindow();
    return true;
}

void ExitFlow::Ask()
{
    if (RaiseOpenQuestion())
        return;
    if (m_strPrompt.isEmpty())
        AskInDialog();
    else
        AskInMessageBox();
}

void ExitFlow::AskInMessageBox()
{
    auto* box = new QMessageBox(QMessageBox::Question, TextExitCaption, QString(),
                                QMessageBox::Yes | QMessageBox::No, &m_window);
    box->setTextFormat(Qt::PlainText);
    box->setText(m_strPrompt);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::Yes);
    connect(box, &QMessageBox::finished, this, [this](int answer) {
        // Answered: it goes later, and the next request asks afresh.
        m_box.clear();
        if (answer == QMessageBox::Yes)
            emit exitConfirmed();
        else
            SilencePage(false);
    });
    m_box = box;
    box->open();
    box->raise();
    box->activateWindow();
}

void ExitFlow::AskInDialog()
{
    m_confirm.DestroyWindow();
    m_confirm.m_nPurpose = CDialogSelect::SELECT_EXIT_IN_GAME;
    m_confirm.Create(&m_window, m_strCaption);
    m_confirm.show();
    m_confirm.raise();
    m_confirm.activateWindow();
}

void ExitFlow::SilencePage(bool silent)
{
    if (CWebBrowser2* browser = m_web.Browser())
        browser->SetSilent(silent);
}

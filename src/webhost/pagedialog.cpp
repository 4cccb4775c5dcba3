/*
 * Builds the window for one page dialog in its constructor and hands the player's choice back
 * through Answer once it has finished. The form is set up first, as the message and the controls
 * are written into its widgets. The kind decides which controls show and whether the page's own
 * words are used.
 */
#include "webhost/pagedialog.h"

#include "base/texttable.h"
#include "skin/dialogflags.h"
#include "ui_pagedialog.h"
#include "webhost/pagetext.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>

PageDialog::PageDialog(PageDialogKind kind, const QString& caption, const QString& message,
                       const QString& defaultText, bool offerBlock, QWidget* parent)
    : QDialog(parent, kDialogWindowFlags), m_ui(std::make_unique<Ui::PageDialog>())
{
    m_ui->setupUi(this);
    setWindowTitle(caption);
    ShowMessage(kind == PageDialogKind::LeavePage ? TextLeavePageQuestion : message);
    ShowControlsFor(kind, defaultText, offerBlock);
}

// Defined here, where Ui::PageDialog is a complete type, as unique_ptr needs that to delete it.
PageDialog::~PageDialog() = default;

// Laid out once, at a fixed width: the text is cut first, so no page can make this slow.
void PageDialog::ShowMessage(const QString& message)
{
    // Style and font settle at polishing, which would otherwise wait for the first show, after the
    // height was measured.
    ensurePolished();
    QTextEdit* view = m_ui->message;
    view->ensurePolished();
    view->setPlainText(webhost::CutPageText(message, kMaxMessageChars, kMaxMessageLines));
    view->setFixedWidth(kMessageWidth);
    QTextDocument* document = view->document();
    document->setTextWidth(kMessageWidth);
    // Rounded up so that the last line is not clipped: 57.2 gives 58, while 412 is held to 300 and
    // scrolls.
    const int height = static_cast<int>(std::ceil(document->size().height()));
    view->setFixedHeight(std::min(height, kMaxMessageHeight));
}

void PageDialog::ShowControlsFor(PageDialogKind kind, const QString& defaultText, bool offerBlock)
{
    m_ui->okButton->setText(kind == PageDialogKind::LeavePage ? TextLeavePage : TextPageDialogOk);
    m_ui->cancelButton->setText(TextPageDialogCancel);
    m_ui->cancelButton->setVisible(kind != PageDialogKind::Alert);
    m_ui->blockFurther->setText(TextBlockPageDialogs);
    m_ui->blockFurther->setVisible(offerBlock);
    m_ui->answer->setVisible(kind == PageDialogKind::Prompt);
    if (kind == PageDialogKind::Prompt) {
        m_ui->answer->setText(defaultText);
        m_ui->answer->selectAll();
        m_ui->answer->setFocus();
    } else {
        m_ui->okButton->setFocus();
    }
}

PageDialogAnswer PageDialog::Answer() const
{
    // isVisibleTo tells whether the box was offered even after the dialog has closed, when
    // isVisible would be false.
    return {result() == Accepted, m_ui->answer->text(),
            m_ui->blockFurther->isVisibleTo(this) && m_ui->blockFurther->isChecked()};
}

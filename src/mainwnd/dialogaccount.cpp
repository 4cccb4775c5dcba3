/*
 * Runs the dialog that takes an account name. One dialog object serves again and again, so Ask
 * clears what the last use left behind, and accept lets it close only with a name that passes the
 * check. A refused name stays in the field to be corrected.
 */
#include "mainwnd/dialogaccount.h"

#include "base/accountname.h"
#include "base/texttable.h"
#include "skin/dialogflags.h"
#include "ui_dialogaccount.h"

CDialogAccount::CDialogAccount(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags), m_ui(std::make_unique<Ui::CDialogAccount>())
{
    m_ui->setupUi(this);
    m_ui->prompt->setText(TextNewAccountPrompt);
    m_ui->startButton->setText(TextNewAccountStart);
    m_ui->cancelButton->setText(TextPageDialogCancel);
}

CDialogAccount::~CDialogAccount() = default;

void CDialogAccount::Ask()
{
    setWindowTitle(TextMenuNewAccount);
    m_ui->accountName->clear();
    m_ui->problem->clear();
    show();
    raise();
    activateWindow();
    m_ui->accountName->setFocus();
}

void CDialogAccount::accept()
{
    // Spaces around a typed name are a slip of the keyboard, not part of the name.
    const QString name = m_ui->accountName->text().trimmed();
    const base::AccountNameProblem problem = base::CheckAccountName(name);
    if (problem != base::AccountNameProblem::None) {
        m_ui->problem->setText(base::AccountNameProblemText(problem));
        m_ui->accountName->setFocus();
        return;
    }
    // Hides the dialog before the name is reported, so it is already gone when a receiver of
    // accountChosen opens something.
    QDialog::accept();
    emit accountChosen(platform::Account(name));
}

#include "mainwnd/dialogselect.h"

#include "base/texttable.h"
#include "skin/dialogflags.h"
#include "ui_dialogselect.h"

namespace {

// The question for a purpose; null for a purpose that has none of its own.
const QString* QuestionFor(int purpose)
{
    switch (purpose) {
    case CDialogSelect::SELECT_REFRESH:
        return &TextConfirmRefresh;
    case CDialogSelect::SELECT_EXIT_STARTING:
        return &TextConfirmStarting;
    case CDialogSelect::SELECT_EXIT_IN_GAME:
        return &TextConfirmExitInGame;
    default:
        return nullptr;
    }
}

} // namespace

CDialogSelect::CDialogSelect(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags), m_ui(std::make_unique<Ui::CDialogSelect>())
{
    m_ui->setupUi(this);
}

CDialogSelect::~CDialogSelect() = default;

bool CDialogSelect::Create(QWidget* parent, const QString& caption)
{
    setParent(parent, kDialogWindowFlags);
    hide();
    m_bHasWindow = true;
    return OnInitDialog(caption);
}

bool CDialogSelect::OnInitDialog(const QString& caption)
{
    // Every new window starts from the form's own texts, so a purpose without a question
    // of its own shows the form's, not one left over from an earlier window.
    m_ui->retranslateUi(this);
    setWindowTitle(caption);
    if (const QString* question = QuestionFor(m_nPurpose))
        m_ui->question->setText(*question);
    m_ui->yesButton->setFocus();
    return true;
}

void CDialogSelect::DestroyWindow()
{
    if (!m_bHasWindow)
        return;
    hide();
    destroy();
    m_bHasWindow = false;
}

void CDialogSelect::accept()
{
    QDialog::accept();
    emit confirmed(m_nPurpose);
}

#include "cleaner/dialogstatus.h"

#include "base/texttable.h"
#include "skin/dialogflags.h"
#include "ui_dialogstatus.h"

CDialogStatus::CDialogStatus(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags), m_ui(std::make_unique<Ui::CDialogStatus>())
{
    m_ui->setupUi(this);
    setWindowTitle(TextCleanerTitle);
    m_ui->waitText->setText(TextCleaningWait);
}

CDialogStatus::~CDialogStatus() = default;

void CDialogStatus::showEvent(QShowEvent* event)
{
    m_bPaintAwaited = true;
    QDialog::showEvent(event);
}

void CDialogStatus::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_bPaintAwaited) {
        m_bPaintAwaited = false;
        emit painted();
    }
}

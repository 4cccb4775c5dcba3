#include "cleaner/dialogsetting.h"

#include "base/texttable.h"
#include "cleaner/cacheremoval.h"
#include "cleaner/dialogstatus.h"
#include "saves/savesmessage.h"
#include "skin/dialogflags.h"
#include "ui_dialogsetting.h"

#include <iterator>

namespace {

const QLatin1String kConfirmationWord("YES");

// A wait dialog that the window system does not bring on screen (covered, on another desktop)
// holds the clean-up back no longer than this.
constexpr int kWaitDialogDeadlineMs = 1000;

void Append(cleaner::CleanupSteps& steps, cleaner::CleanupSteps more)
{
    steps.insert(steps.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
}

} // namespace

CDialogSetting::CDialogSetting(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags), m_ui(std::make_unique<Ui::CDialogSetting>())
{
    m_ui->setupUi(this);
    m_waitDialogDeadline.setSingleShot(true);
    m_waitDialogDeadline.setInterval(kWaitDialogDeadlineMs);
    connect(&m_waitDialogDeadline, &QTimer::timeout, this, &CDialogSetting::StartCleanup);
    connect(&m_cleanup, &CCleanupRun::finished, this, &CDialogSetting::OnCleanupFinished);
}

CDialogSetting::~CDialogSetting() = default;

bool CDialogSetting::Create(QWidget* parent)
{
    setParent(parent, kDialogWindowFlags);
    hide();
    m_bHasWindow = true;
    return OnInitDialog();
}

bool CDialogSetting::OnInitDialog()
{
    // A new window shows what was last confirmed, not what was left unconfirmed in the old one.
    DoDataExchange(false);
    setWindowTitle(TextCleanerTitle);
    m_ui->checkBrowser->setText(TextCleanBrowser);
    m_ui->checkFlash->setText(TextCleanFlash);
    m_ui->warning->setText(TextCleanWarning);
    m_ui->prompt->setText(TextTypeYes);
    m_ui->startButton->setText(TextStartCleaning);
    m_pStatusDlg = std::make_unique<CDialogStatus>(this);
    m_ui->checkBrowser->setFocus();
    return true;
}

void CDialogSetting::DestroyWindow()
{
    if (!m_bHasWindow)
        return;
    m_pStatusDlg.reset();
    hide();
    destroy();
    m_bHasWindow = false;
}

void CDialogSetting::DoDataExchange(bool save)
{
    if (save) {
        m_strConfirm = m_ui->confirmEdit->text();
        m_bCleanFlash = m_ui->checkFlash->isChecked();
        m_bCleanBrowser = m_ui->checkBrowser->isChecked();
    } else {
        m_ui->confirmEdit->setText(m_strConfirm);
        m_ui->checkFlash->setChecked(m_bCleanFlash);
        m_ui->checkBrowser->setChecked(m_bCleanBrowser);
    }
}

void CDialogSetting::accept()
{
    // The wait dialog is up for the clean-up already asked for.
    if (m_bStartPending || m_cleanup.IsRunning())
        return;
    DoDataExchange(true);
    m_strConfirm = m_strConfirm.toUpper();
    if (m_strConfirm != kConfirmationWord) {
        m_ui->confirmEdit->setFocus();
        return;
    }
    m_bStartPending = true;
    if (!m_pStatusDlg) {
        StartCleanup();
        return;
    }
    // The player sees the wait dialog before anything goes.
    m_waitDialogPainted =
        connect(m_pStatusDlg.get(), &CDialogStatus::painted, this, &CDialogSetting::StartCleanup);
    m_waitDialogDeadline.start();
    m_pStatusDlg->show();
}

void CDialogSetting::StartCleanup()
{
    if (!m_bStartPending)
        return;
    m_bStartPending = false;
    disconnect(m_waitDialogPainted);
    m_waitDialogDeadline.stop();
    cleaner::CleanupSteps steps;
    if (m_bCleanBrowser)
        Append(steps, cleaner::CleanBrowserCache(m_pProfile));
    if (m_bCleanFlash)
        Append(steps, cleaner::CleanFlashSaves(m_pProfile, m_savesPlace, m_strSaveBackupsFolder));
    m_cleanup.Start(std::move(steps));
}

void CDialogSetting::OnCleanupFinished(bool completed)
{
    if (m_pStatusDlg)
        m_pStatusDlg->hide();
    // Only the saves' backup stops a clean-up.
    if (!completed)
        saves::ShowSavesMessage(this, TextCleanerTitle,
                                TextSaveBackupFailed.arg(m_strSaveBackupsFolder));
}

void CDialogSetting::reject()
{
    if (m_pStatusDlg)
        m_pStatusDlg->hide();
    QDialog::reject();
}

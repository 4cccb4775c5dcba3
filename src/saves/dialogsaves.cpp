#include "saves/dialogsaves.h"

#include "base/texttable.h"
#include "platform/wholefiles.h"
#include "saves/savebackups.h"
#include "saves/saveexport.h"
#include "saves/saveimport.h"
#include "saves/saveslog.h"
#include "saves/savesmessage.h"
#include "skin/dialogflags.h"
#include "ui_dialogsaves.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {

constexpr int kKeyRole = Qt::UserRole;

QString SizeText(qsizetype bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
}

} // namespace

CDialogSaves::CDialogSaves(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags), m_ui(std::make_unique<Ui::CDialogSaves>()),
      m_strLastFolder(QDir::homePath())
{
    m_ui->setupUi(this);
    setStyleSheet(saves::SavesDialogStyle());
    connect(m_ui->exportChosenButton, &QPushButton::clicked, this, &CDialogSaves::ExportChosen);
    connect(m_ui->exportAllButton, &QPushButton::clicked, this, &CDialogSaves::ExportAll);
    connect(m_ui->importButton, &QPushButton::clicked, this, &CDialogSaves::Import);
    connect(m_ui->restoreButton, &QPushButton::clicked, this, &CDialogSaves::RestoreBackup);
}

CDialogSaves::~CDialogSaves() = default;

bool CDialogSaves::Create(QWidget* parent)
{
    setParent(parent, kDialogWindowFlags);
    hide();
    m_bHasWindow = true;
    return OnInitDialog();
}

bool CDialogSaves::OnInitDialog()
{
    setWindowTitle(TextSavesTitle);
    m_ui->savesLabel->setText(TextSavesList);
    m_ui->savesList->setHeaderLabels({TextSavesColumnName, TextSavesColumnSize});
    m_ui->savesList->setColumnWidth(0, 260);
    m_ui->exportChosenButton->setText(TextSavesExportChosen);
    m_ui->exportAllButton->setText(TextSavesExportAll);
    m_ui->importButton->setText(TextSavesImport);
    m_ui->backupsLabel->setText(TextSavesBackups);
    m_ui->restoreButton->setText(TextSavesRestore);
    ShowSaves({});
    ReadSaves();
    ShowBackups();
    m_ui->savesList->setFocus();
    return true;
}

void CDialogSaves::DestroyWindow()
{
    if (!m_bHasWindow)
        return;
    hide();
    destroy();
    m_bHasWindow = false;
}

QWidget* CDialogSaves::ChooserParent()
{
    return parentWidget() ? parentWidget() : this;
}

void CDialogSaves::Tell(const QString& text)
{
    saves::ShowSavesMessage(this, TextSavesTitle, text);
}

void CDialogSaves::ReadSaves()
{
    QPointer<CDialogSaves> self(this);
    saves::ReadGameSaves(m_pProfile, m_savesPlace.gameOrigin, m_savesPlace.host,
                         [self](std::optional<saves::StoredSaves> saves) {
                             if (!self)
                                 return;
                             if (!saves) {
                                 self->Tell(TextSavesUnreachable);
                                 return;
                             }
                             self->ShowSaves(*saves);
                         });
}

void CDialogSaves::ShowSaves(const saves::StoredSaves& saves)
{
    m_saves = saves;
    m_ui->savesList->clear();
    for (auto save = saves.begin(); save != saves.end(); ++save) {
        const qsizetype size = QByteArray::fromBase64(save.value().toLatin1()).size();
        auto* item =
            new QTreeWidgetItem(m_ui->savesList, {saves::SaveName(save.key()), SizeText(size)});
        item->setData(0, kKeyRole, save.key());
        item->setToolTip(0, save.key());
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (m_ui->savesList->topLevelItemCount() > 0)
        m_ui->savesList->setCurrentItem(m_ui->savesList->topLevelItem(0));
}

void CDialogSaves::ShowBackups()
{
    m_ui->backupsList->clear();
    for (const saves::SaveBackup& backup : saves::ListSaveBackups(m_strSaveBackupsFolder)) {
        auto* item = new QListWidgetItem(
            TextSavesBackupEntry.arg(backup.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                .arg(backup.saveCount),
            m_ui->backupsList);
        item->setData(kKeyRole, backup.folder);
    }
    if (m_ui->backupsList->count() > 0)
        m_ui->backupsList->setCurrentRow(0);
}

void CDialogSaves::ExportChosen()
{
    saves::StoredSaves chosen;
    for (const QTreeWidgetItem* item : m_ui->savesList->selectedItems()) {
        const QString key = item->data(0, kKeyRole).toString();
        chosen.insert(key, m_saves.value(key));
    }
    if (chosen.isEmpty()) {
        Tell(TextSavesNothingChosen);
        return;
    }
    Export(chosen);
}

void CDialogSaves::ExportAll()
{
    if (m_saves.isEmpty()) {
        Tell(TextSavesNothingChosen);
        return;
    }
    Export(m_saves);
}

void CDialogSaves::Export(const saves::StoredSaves& saves)
{
    // Qt's own chooser: the same on every desktop, and a path can be typed into it.
    const QString folder = QFileDialog::getExistingDirectory(
        ChooserParent(), TextSavesChooseFolder, m_strLastFolder,
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return;
    m_strLastFolder = folder;
    QString failed;
    const QStringList written = saves::ExportSaves(folder, saves, &failed);
    if (!failed.isEmpty()) {
        Tell(TextSavesExportFailed.arg(QDir::toNativeSeparators(failed)));
        return;
    }
    Tell(TextSavesExported.arg(written.size()).arg(QDir::toNativeSeparators(folder)));
}

void CDialogSaves::Import()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        ChooserParent(), TextSavesChooseFiles, m_strLastFolder, TextSavesFileFilter, nullptr,
        QFileDialog::DontUseNativeDialog);
    if (files.isEmpty())
        return;
    m_strLastFolder = QFileInfo(files.first()).path();
    ImportFiles(files);
}

void CDialogSaves::ImportFiles(const QStringList& files)
{
    QList<saves::ImportedFile> imported;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        // A pipe or a device named like a save is refused at once rather than waited on.
        QString error;
        const std::optional<QByteArray> bytes =
            platform::ReadRegularFile(path, saves::kLargestSaveFile, &error);
        if (!bytes) {
            qCWarning(saves::lcSaves).noquote()
                << "Import refused, cannot read" << path << ':' << error;
            Tell(TextSavesImportRefused.arg(name));
            return;
        }
        imported.append({name, *bytes});
    }
    // The keys the saves have now decide where the files go.
    QPointer<CDialogSaves> self(this);
    saves::ReadGameSaves(m_pProfile, m_savesPlace.gameOrigin, m_savesPlace.host,
                         [self, imported](std::optional<saves::StoredSaves> saves) {
                             if (!self)
                                 return;
                             if (!saves) {
                                 self->Tell(TextSavesUnreachable);
                                 return;
                             }
                             const saves::ImportPlan plan = saves::PlanImport(*saves, imported);
                             switch (plan.outcome) {
                             case saves::ImportPlan::Outcome::Refused:
                                 qCWarning(saves::lcSaves).noquote()
                                     << "Import refused, not a valid save:" << plan.refusedFile;
                                 self->Tell(TextSavesImportRefused.arg(plan.refusedFile));
                                 return;
                             case saves::ImportPlan::Outcome::NoSavesYet:
                                 self->Tell(TextSavesNoSavesYet);
                                 return;
                             case saves::ImportPlan::Outcome::Write:
                                 self->WriteBack(plan.saves, TextSavesImported,
                                                 int(plan.saves.size()));
                                 return;
                             }
                         });
}

void CDialogSaves::RestoreBackup()
{
    const QListWidgetItem* item = m_ui->backupsList->currentItem();
    if (!item) {
        Tell(TextSavesNothingChosen);
        return;
    }
    const QString folder = item->data(kKeyRole).toString();
    const std::optional<saves::SaveBackupContent> backup = saves::ReadSaveBackup(folder);
    // The backup's files go back only together with its local-storage saves.
    auto files = std::make_shared<platform::FileReplacement>();
    QString error;
    if (!backup || !saves::RestoreFlashPlayerFiles(m_savesPlace.flashDataFolder,
                                                   backup->flashPlayerFiles, *files, &error)) {
        qCWarning(saves::lcSaves).noquote() << "Cannot restore the backup" << folder << error;
        Tell(TextSavesWriteFailed);
        return;
    }
    WriteBack(backup->storage, TextSavesRestored, backup->SaveCount(), files);
}

void CDialogSaves::WriteBack(const saves::StoredSaves& saves, const QString& doneText, int count,
                             std::shared_ptr<platform::FileReplacement> files)
{
    QPointer<CDialogSaves> self(this);
    saves::WriteGameSaves(
        m_pProfile, m_savesPlace.gameOrigin, saves, [self, doneText, count, files](bool written) {
            if (files && written)
                files->Keep();
            else if (files)
                files->Undo();
            if (!self)
                return;
            if (!written) {
                qCWarning(saves::lcSaves) << "The saves could not be written back";
                self->Tell(TextSavesWriteFailed);
                return;
            }
            emit self->savesReplaced();
            self->Tell(doneText.arg(count));
            self->ReadSaves();
        });
}

#pragma once

#include "saves/flashsaves.h"

#include <QDialog>
#include <QString>

#include <memory>

class QWebEngineProfile;

namespace platform {
class FileReplacement;
}

namespace Ui {
class CDialogSaves;
}

// The save manager: the account's Flash saves of the game, by name and size, which the player
// exports to a folder or replaces by imported .sol files, and the automatic backups taken
// before each Flash clean, one of which the player restores. Like the cleaner, the object lives
// as long as its owner and its window is made afresh each time the owner opens it.
class CDialogSaves : public QDialog {
    Q_OBJECT

public:
    explicit CDialogSaves(QWidget* parent = nullptr);
    ~CDialogSaves() override;

    // Makes the window as a dialog of parent and reads the saves and backups into it. It stays
    // hidden until the owner shows it.
    bool Create(QWidget* parent);
    void DestroyWindow();
    bool HasWindow() const { return m_bHasWindow; }

    // The account's profile, whose local storage holds the saves, and its backups folder. Set
    // before Create.
    QWebEngineProfile* m_pProfile = nullptr;
    QString m_strSaveBackupsFolder;
    // Where the game's saves are. Set before Create.
    saves::FlashSavesPlace m_savesPlace;

signals:
    // Saves were written back: the running game keeps the old ones until its page reloads.
    void savesReplaced();

private:
    bool OnInitDialog();
    void ReadSaves();
    void ShowSaves(const saves::StoredSaves& saves);
    void ShowBackups();
    void ExportChosen();
    void ExportAll();
    void Export(const saves::StoredSaves& saves);
    void Import();
    void ImportFiles(const QStringList& files);
    void RestoreBackup();
    // Writes saves into the storage, then reports count written as text says. The files put in
    // place with them stay when the storage took the saves, and are undone when it did not.
    void WriteBack(const saves::StoredSaves& saves, const QString& doneText, int count,
                   std::shared_ptr<platform::FileReplacement> files = nullptr);
    void Tell(const QString& text);
    // The parent of the file choosers: the main window, so the choosers keep the desktop's
    // own look rather than this dialog's colours.
    QWidget* ChooserParent();

    std::unique_ptr<Ui::CDialogSaves> m_ui;
    bool m_bHasWindow = false;
    saves::StoredSaves m_saves;
    // Where the choosers open: the player's home at first, then the folder last chosen.
    QString m_strLastFolder;
};

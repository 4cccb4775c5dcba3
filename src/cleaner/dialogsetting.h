#pragma once

#include "cleaner/cleanuprun.h"
#include "saves/flashsaves.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <memory>

class QWebEngineProfile;

namespace Ui {
class CDialogSetting;
}
class CDialogStatus;

// The cache cleaner: the player picks what to clean, types "YES" to confirm and starts. The
// object lives as long as its owner; its window is made and destroyed as the owner opens it,
// and the choices and the confirmation word are kept in between. While a clean-up runs, on a
// worker thread so the windows keep painting, the wait dialog is up and further starts are
// ignored.
class CDialogSetting : public QDialog {
    Q_OBJECT

public:
    explicit CDialogSetting(QWidget* parent = nullptr);
    ~CDialogSetting() override;

    // Makes the window as a dialog of parent, its controls showing the kept choices and word,
    // with the wait dialog made hidden. It stays hidden until the owner shows it.
    bool Create(QWidget* parent);
    // Hides the window and frees it with its wait dialog; the next Create makes both afresh.
    void DestroyWindow();
    bool HasWindow() const { return m_bHasWindow; }

    // The browser profile whose cache and Flash saves a clean-up removes. Set before a start.
    QWebEngineProfile* m_pProfile = nullptr;
    // Where the Flash box backs the saves up before it deletes them. Set before a start.
    QString m_strSaveBackupsFolder;
    // Where the game's Flash saves are. Set before a start.
    saves::FlashSavesPlace m_savesPlace;

    // The start button, or Enter: cleans when the word is "YES" in any letter case, and
    // stays open either way.
    void accept() override;
    // Esc or the close box: hides the cleaner and its wait dialog.
    void reject() override;

private:
    bool OnInitDialog();
    // Moves the choices and the word from the controls into the members (save) or back.
    void DoDataExchange(bool save);
    // Runs the chosen clean-ups once the wait dialog is on screen.
    void StartCleanup();
    void OnCleanupFinished(bool completed);

    std::unique_ptr<Ui::CDialogSetting> m_ui;
    bool m_bHasWindow = false;

    QString m_strConfirm;
    bool m_bCleanBrowser = false;
    bool m_bCleanFlash = true;
    std::unique_ptr<CDialogStatus> m_pStatusDlg;

    bool m_bStartPending = false;
    QMetaObject::Connection m_waitDialogPainted;
    QTimer m_waitDialogDeadline;
    CCleanupRun m_cleanup;
};

#pragma once

#include "platform/hotkeychord.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QPushButton;

namespace Ui {
class CDialogHotkeys;
}

// The player's choice of the system-wide keys, with the confirmation dialog's look: a row for
// each action shows its key; a click on it and the next key pressed, with or without Ctrl,
// Alt and Shift, make that the action's key, or explain in the dialog why it cannot be. The
// choice is reported by keysChosen when the player confirms a change.
class CDialogHotkeys : public QDialog {
    Q_OBJECT

public:
    explicit CDialogHotkeys(QWidget* parent = nullptr);
    ~CDialogHotkeys() override;

    // Shows the dialog with the keys in effect, in front.
    void Ask(const platform::HotkeyChoice& keys);
    void accept() override;
    void reject() override;

signals:
    void keysChosen(const platform::HotkeyChoice& keys);

protected:
    // While a row waits for its key, every key comes here, Tab and Enter included.
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        platform::HotkeyId id;
        const QString* name;
        QPushButton* key;
    };

    void StartWaiting(platform::HotkeyId id);
    void StopWaiting();
    void Take(const platform::HotkeyChord& chord);
    platform::ChordProblem ProblemOf(const platform::HotkeyChord& chord) const;
    QString ProblemText(platform::ChordProblem problem, const platform::HotkeyChord& chord) const;
    void RestoreDefaults();
    void ShowKeys();

    std::unique_ptr<Ui::CDialogHotkeys> m_ui;
    std::array<Row, 3> m_rows;
    platform::HotkeyChoice m_inEffect;
    platform::HotkeyChoice m_chosen;
    std::optional<platform::HotkeyId> m_waitingFor;
};

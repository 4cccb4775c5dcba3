#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class PageDialog;
}

// What a page asks the player.
enum class PageDialogKind { Alert, Confirm, Prompt, LeavePage };

// The player's answer: accepted is OK (for the leave-page question, leave), text is what was
// typed into a prompt, blockFurther whether the player blocked the page's further dialogs.
struct PageDialogAnswer {
    bool accepted = false;
    QString text;
    bool blockFurther = false;
};

// The client's own window for a dialog a hosted page asks for: in the client's look, titled
// with the game, the page's words as plain text cut to what fits, and, for a page that keeps
// opening dialogs, a box that blocks its further ones.
class PageDialog : public QDialog {
    Q_OBJECT

public:
    PageDialog(PageDialogKind kind, const QString& caption, const QString& message,
               const QString& defaultText, bool offerBlock, QWidget* parent);
    ~PageDialog() override;

    PageDialogAnswer Answer() const;

    // A longer message is cut; the window grows with it up to kMaxMessageHeight, then scrolls.
    static constexpr qsizetype kMaxMessageChars = 500;
    static constexpr qsizetype kMaxMessageLines = 20;
    static constexpr int kMessageWidth = 340;
    static constexpr int kMaxMessageHeight = 300;

private:
    void ShowMessage(const QString& message);
    void ShowControlsFor(PageDialogKind kind, const QString& defaultText, bool offerBlock);

    std::unique_ptr<Ui::PageDialog> m_ui;
};

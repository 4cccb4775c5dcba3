#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CDialogSelect;
}

// The yes/no question asked before a running game is left. It is modeless, so the main
// window keeps running behind it; an answer only hides it, and only Yes is reported, with the
// purpose it was asked for.
class CDialogSelect : public QDialog {
    Q_OBJECT

public:
    // What is asked; the Yes report carries it back so the owner knows what to do.
    enum Purpose { SELECT_REFRESH = 0, SELECT_EXIT_STARTING = 1, SELECT_EXIT_IN_GAME = 2 };

    explicit CDialogSelect(QWidget* parent = nullptr);
    ~CDialogSelect() override;

    // Makes the window as a dialog of parent, with caption and the question of m_nPurpose.
    // It stays hidden until the owner shows it.
    bool Create(QWidget* parent, const QString& caption);
    // Hides the window and frees it; the next Create makes it afresh.
    void DestroyWindow();
    bool HasWindow() const { return m_bHasWindow; }

    // Yes, by its button or Enter: report it, then hide.
    void accept() override;

    // Set by the owner before Create.
    int m_nPurpose = SELECT_REFRESH;

signals:
    void confirmed(int purpose);

private:
    bool OnInitDialog(const QString& caption);

    std::unique_ptr<Ui::CDialogSelect> m_ui;
    bool m_bHasWindow = false;
};

#pragma once

#include "platform/account.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CDialogAccount;
}

// Asks for the name of an account to open in another client, with the confirmation dialog's
// look. A name that cannot be an account is explained in the dialog, which stays open; a good
// one is reported by accountChosen and the dialog hides.
class CDialogAccount : public QDialog {
    Q_OBJECT

public:
    explicit CDialogAccount(QWidget* parent = nullptr);
    ~CDialogAccount() override;

    // Shows the dialog empty, in front.
    void Ask();
    void accept() override;

signals:
    void accountChosen(const platform::Account& account);

private:
    std::unique_ptr<Ui::CDialogAccount> m_ui;
};

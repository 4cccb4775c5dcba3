#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CDialogStatus;
}

// Asks the player to wait while a clean-up runs. The cleaner makes it hidden with its own
// window and shows it only for the time of a clean-up; OK and Cancel just hide it.
class CDialogStatus : public QDialog {
    Q_OBJECT

public:
    explicit CDialogStatus(QWidget* parent);
    ~CDialogStatus() override;

signals:
    // The first paint after each show: from here on the player sees the dialog.
    void painted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::CDialogStatus> m_ui;
    bool m_bPaintAwaited = false;
};

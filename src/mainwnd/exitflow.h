#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CDialogSelect;
class CDialogWeb;
class QMessageBox;
class QWidget;

// Leaving a running game: the page is asked for its prompt, then the player. The page
// cannot hold the question back: its answer is bounded in time and shown as plain text of a
// fitting size, and its own dialogs stay silent from the request until the player chooses
// to stay. Only the player's Yes ends the game.
class ExitFlow : public QObject {
    Q_OBJECT

public:
    // The question belongs to window; web hosts the page; confirm asks when the page has no
    // prompt of its own.
    ExitFlow(QWidget& window, CDialogWeb& web, CDialogSelect& confirm);

    // The player asked to leave the game; caption names the window's game in the question.
    void Start(const QString& caption);

signals:
    void exitConfirmed();

private:
    bool RaiseOpenQuestion();
    void Ask();
    void AskInMessageBox();
    void AskInDialog();
    void SilencePage(bool silent);

    QWidget& m_window;
    CDialogWeb& m_web;
    CDialogSelect& m_confirm;
    QPointer<QMessageBox> m_box;
    bool m_bAskingPage = false;
    QString m_strCaption;
    // What the page last said when asked; empty while it has said nothing.
    QString m_strPrompt;
};

/*
 * Shows skinned message boxes about saves and logs what the player was told.
 */
#include "saves/savesmessage.h"

#include "base/texttable.h"
#include "saves/saveslog.h"
#include "skin/dialogflags.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

namespace saves {

QString SavesDialogStyle()
{
    QFile style(QStringLiteral(":/styles/savesdialogs.qss"));
    // If the resource cannot be opened the style sheet is empty and the dialog still appears.
    return style.open(QIODevice::ReadOnly) ? QString::fromUtf8(style.readAll()) : QString();
}

void ShowSavesMessage(QWidget* parent, const QString& title, const QString& text)
{
    qCInfo(lcSaves).noquote() << "Told the player:" << text;
    auto* box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent,
                                kDialogWindowFlags);
    // open() returns at once and nothing keeps the pointer, so the box has to delete itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setStyleSheet(SavesDialogStyle());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ok->setText(TextPageDialogOk);
    // The skin's buttons carry no pictures.
    ok->setIcon(QIcon());
    box->open();
}

} // namespace saves

#include "app/startfailure.h"

#include "base/texttable.h"
#include "skin/dialogflags.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

void TellStartFailure(platform::ProfileClaim claim, const QString& profileFolder)
{
    const QString text = claim == platform::ProfileClaim::Unwritable
                             ? TextProfileUnwritable.arg(profileFolder)
                             : TextProfileHolderSilent;
    std::fprintf(stderr, "vesk：%s\n", qUtf8Printable(text));
    QMessageBox box(QMessageBox::Critical, TextStartFailedCaption, text, QMessageBox::Ok, nullptr,
                    kDialogWindowFlags);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(TextPageDialogOk);
    // Like the client's other messages: a plain button, no theme picture.
    ok->setIcon(QIcon());
    box.exec();
}

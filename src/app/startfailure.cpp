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
    box.button(QMessageBox::Ok)->setText(TextPageDialogOk);
    box.exec();
}

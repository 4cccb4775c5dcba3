#include "popuppages.h"

#include "pagetemplate.h"

QByteArray DialogsPage()
{
    return FillTemplate("dialogs.html", {}).toUtf8();
}

QByteArray NewWindowsPage()
{
    return FillTemplate("newwindows.html", {}).toUtf8();
}

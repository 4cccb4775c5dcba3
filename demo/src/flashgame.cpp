#include "flashgame.h"

#include "pagetemplate.h"

QByteArray FlashStagePage()
{
    return FillTemplate("flash_stage.html", {{"saves_script", {}}}).toUtf8();
}

QByteArray FlashFramedPage()
{
    return FillTemplate("flash_framed.html", {}).toUtf8();
}

QByteArray FlashSavesPage()
{
    return FillTemplate("flash_stage.html",
                        {{"saves_script", FillTemplate("flash_saves.html", {})}})
        .toUtf8();
}

#include "probepages.h"

#include "pagetemplate.h"

QByteArray PluginCheckPage()
{
    return FillTemplate("flash_plugincheck.html", {}).toUtf8();
}

QByteArray RatePage()
{
    return FillTemplate("flash_rate.html", {}).toUtf8();
}

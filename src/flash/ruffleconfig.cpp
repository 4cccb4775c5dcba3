#include "flash/ruffleconfig.h"

#include <QJsonArray>

namespace flash {

namespace {

// Every family a movie can ask for by a generic device font name (_sans, _serif,
// _typewriter and the Japanese ones): each gets the CJK font, so none falls back to the
// emulator's built-in Latin font, which has no Chinese.
QJsonObject DefaultFonts(const QStringList& names)
{
    const QJsonArray fonts = QJsonArray::fromStringList(names);
    QJsonObject defaults;
    for (const char* family :
         {"sans", "serif", "typewriter", "japaneseGothic", "japaneseGothicMono", "japaneseMincho"})
        defaults.insert(QLatin1String(family), fonts);
    return defaults;
}

} // namespace

QJsonObject RuffleConfig(const QUrl& publicPath, const std::optional<RuffleFont>& font)
{
    QJsonObject config = {
        {QStringLiteral("publicPath"), publicPath.toString()},
        {QStringLiteral("autoplay"), QStringLiteral("on")},
        {QStringLiteral("unmuteOverlay"), QStringLiteral("hidden")},
        {QStringLiteral("splashScreen"), false},
        {QStringLiteral("contextMenu"), QStringLiteral("off")},
        {QStringLiteral("letterbox"), QStringLiteral("on")},
    };
    if (font) {
        config.insert(QStringLiteral("fontSources"), QJsonArray{font->url.toString()});
        config.insert(QStringLiteral("defaultFonts"), DefaultFonts(font->names));
    }
    return config;
}

} // namespace flash

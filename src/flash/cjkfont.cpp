#include "flash/cjkfont.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace flash {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

const FcChar8* kSimplifiedChinese = reinterpret_cast<const FcChar8*>("zh-cn");

Pattern BestMatch()
{
    Pattern wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_LANG, kSimplifiedChinese);
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
}

// fontconfig falls back to any font at all when none fits.
bool CoversSimplifiedChinese(FcPattern* font)
{
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, kSimplifiedChinese) == FcLangEqual;
}

QStringList Strings(FcPattern* font, const char* property)
{
    QStringList values;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, property, i, &value) == FcResultMatch; ++i)
        values << QString::fromUtf8(reinterpret_cast<const char*>(value));
    return values;
}

} // namespace

std::optional<CjkFont> SystemCjkFont()
{
    if (!FcInit())
        return std::nullopt;
    const Pattern font = BestMatch();
    if (!font || !CoversSimplifiedChinese(font.get()))
        return std::nullopt;
    const QStringList files = Strings(font.get(), FC_FILE);
    if (files.isEmpty())
        return std::nullopt;
    return CjkFont{files.first(), Strings(font.get(), FC_FULLNAME)};
}

} // namespace flash

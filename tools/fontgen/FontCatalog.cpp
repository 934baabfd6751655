#include "FontCatalog.h"

namespace {

const QString fontRoot = QStringLiteral("/usr/share/fonts/truetype/");
const QString docRoot = QStringLiteral("/usr/share/doc/");

} // namespace

std::vector<FontDefinition> FontCatalog::fonts()
{
    return {latin(), cyrillic(), chinese()};
}

// A humanist sans in place of Candara. 58 px brings its capitals to about
// the size Candara's had at 66 and keeps the bar within the box height limit.
FontDefinition FontCatalog::latin()
{
    FontDefinition font{
        "Candara",
        fontRoot + "open-sans/OpenSans-Regular.ttf",
        0,
        58,
        // The copyright file only names the licence; Apache 2.0
        // asks for its text to go with the font.
        {docRoot + "fonts-open-sans/copyright", "/usr/share/common-licenses/Apache-2.0"},
        "OpenSans-LICENSE.txt",
        {{0, 0}, {10, 0}}};
    for (int id = 32; id <= 126; ++id)
        font.entries.push_back({id, char32_t(id)});
    font.entries.push_back({127, 0});
    return font;
}

// 56 px is the largest size at which the wide monospaced boxes still pack
// into one atlas.
FontDefinition FontCatalog::cyrillic()
{
    FontDefinition font{"CyrillicSans",
                        fontRoot + "dejavu/DejaVuSansMono.ttf",
                        0,
                        56,
                        {docRoot + "fonts-dejavu-core/copyright"},
                        "DejaVuSansMono-LICENSE.txt",
                        {{0, U'0'}, {10, 0}}};
    for (int id = 32; id <= 126; ++id)
        font.entries.push_back({id, cyrillicCharacter(id)});
    return font;
}

// The viewer's Cyrillic font keeps ASCII digits and most punctuation and puts
// the Russian alphabet in place of the Latin letters and a few symbols.
char32_t FontCatalog::cyrillicCharacter(int id)
{
    switch (id) {
    case 38:
        return U'\u044F'; // я
    case 60:
        return U'\u0401'; // Ё
    case 62:
        return U'\u0451'; // ё
    }
    if (id >= 64 && id <= 91)
        return U'\u0410' + char32_t(id - 64); // А … Ы
    if (id >= 93 && id <= 95)
        return U'\u042D' + char32_t(id - 93); // Э Ю Я
    if (id >= 96)
        return U'\u0430' + char32_t(id - 96); // а … ю
    return char32_t(id);
}

// At 60 px the tallest ideograph's box would exceed the height limit by one.
FontDefinition FontCatalog::chinese()
{
    FontDefinition font{"fireflysung",
                        fontRoot + "arphic/uming.ttc",
                        0,
                        59,
                        {docRoot + "fonts-arphic-uming/copyright"},
                        "AR-PL-UMing-LICENSE.txt",
                        {{0, 0}}};
    for (const char32_t c :
         {U' ', U'世', U'云', U'你', U'回', U'好', U'家', U'杉', U'界', U'！', U'，'})
        font.entries.push_back({int(c), c});
    return font;
}

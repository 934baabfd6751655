/*
 * Finds a face for a character in widening steps: the preferred face, the remembered answers, the
 * faces already open or the fixed files, and last a fontconfig search. Each route that opens a
 * font ends in openFace(), which keeps one entry per file and index, so the searches share both
 * faces and failures. The faces vector owns the faces, while the caches and callers hold plain
 * pointers to them, valid until the destructor runs. FreeType starts in the constructors,
 * fontconfig when a search first needs it.
 */
#include "text/FontCollection.h"

#include <QCoreApplication>
#include <QDebug>
#include <utility>

namespace {

// Fontconfig's own patterns and sets, freed however the search ends.
struct PatternHolder
{
    FcPattern *pattern;
    ~PatternHolder()
    {
        if (pattern)
            FcPatternDestroy(pattern);
    }
};

struct FontSetHolder
{
    FcFontSet *set;
    ~FontSetHolder()
    {
        if (set)
            FcFontSetDestroy(set);
    }
};

// Each call parses a new pattern, which firstReadable() takes over and frees.
FcPattern *sansSerifPattern()
{
    return FcNameParse(reinterpret_cast<const FcChar8 *>("sans-serif"));
}

} // namespace

FontCollection::FontCollection() : useFontconfig(true)
{
    if (FT_Init_FreeType(&freeType) != 0) {
        // The null library is what openFace() and the destructor test for.
        freeType = nullptr;
        unreadable.append(QCoreApplication::translate(
            "FontCollection", "FreeType could not start: no text can be drawn"));
        qWarning().noquote() << unreadable.constLast();
    }
}

// Loaded at the first text to draw: a window that shows only the baked
// greetings never reads the system's font list.
FcConfig *FontCollection::systemFonts()
{
    if (fontconfigLoaded)
        return fontconfig;
    // Set before the load, so that a failure is reported once and not tried again.
    fontconfigLoaded = true;
    fontconfig = FcInitLoadConfigAndFonts();
    if (!fontconfig) {
        unreadable.append(QCoreApplication::translate(
            "FontCollection", "fontconfig could not load its configuration"));
        qWarning().noquote() << unreadable.constLast();
    }
    return fontconfig;
}

FontCollection::FontCollection(const QStringList &files) : useFontconfig(false), files(files)
{
    if (FT_Init_FreeType(&freeType) != 0) {
        freeType = nullptr;
        unreadable.append(QCoreApplication::translate(
            "FontCollection", "FreeType could not start: no text can be drawn"));
        qWarning().noquote() << unreadable.constLast();
    }
}

FontCollection::~FontCollection()
{
    // Every face belongs to the library, so the faces go first.
    faces.clear();
    if (fontconfig)
        FcConfigDestroy(fontconfig);
    if (freeType)
        FT_Done_FreeType(freeType);
}

const FontFace *FontCollection::faceFor(char32_t character, const QByteArray &language,
                                        const FontFace *preferred)
{
    if (preferred && preferred->hasCharacter(character))
        return preferred;
    // The preferred face is no part of the key: it has been ruled out by now, and the answer found
    // below does not depend on it.
    const Question question(quint32(character), language);
    const auto known = answers.constFind(question);
    if (known != answers.constEnd())
        return known.value();
    const FontFace *face = openedFaceFor(character);
    if (!face && useFontconfig)
        face = systemFaceFor(character, language);
    // Null is stored too, so a character that no font has costs one search.
    answers.insert(question, face);
    return face;
}

const FontFace *FontCollection::primary()
{
    if (primaryChosen)
        return first;
    // A flag of its own, since a null first is also a valid outcome of the search.
    primaryChosen = true;
    if (useFontconfig) {
        if (systemFonts())
            first = firstReadable(sansSerifPattern(), 0);
    } else {
        for (const QString &file : std::as_const(files)) {
            if ((first = openFace(file, 0)))
                break;
        }
    }
    return first;
}

// The faces already open answer before fontconfig is asked, in the order
// they were opened, the primary first; a list of files is read in its order.
const FontFace *FontCollection::openedFaceFor(char32_t character)
{
    // Choosing the primary may open the first face, so it comes before the walk over the open
    // faces.
    const FontFace *primaryFace = primary();
    if (primaryFace && primaryFace->hasCharacter(character))
        return primaryFace;
    if (!useFontconfig) {
        for (const QString &file : std::as_const(files)) {
            // Goes through openFace() rather than the open faces, so a later file is opened only
            // once the earlier ones lack a character.
            const FontFace *face = openFace(file, 0);
            if (face && face->hasCharacter(character))
                return face;
        }
        return nullptr;
    }
    for (const std::unique_ptr<FontFace> &face : faces) {
        if (face->hasCharacter(character))
            return face.get();
    }
    return nullptr;
}

const FontFace *FontCollection::systemFaceFor(char32_t character, const QByteArray &language)
{
    if (!systemFonts())
        return nullptr;
    FcPattern *pattern = sansSerifPattern();
    FcCharSet *characters = FcCharSetCreate();
    FcCharSetAddChar(characters, FcChar32(character));
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    // The pattern holds its own reference to the set, so this drops only the local one.
    FcCharSetDestroy(characters);
    if (!language.isEmpty())
        FcPatternAddString(pattern, FC_LANG,
                           reinterpret_cast<const FcChar8 *>(language.constData()));
    return firstReadable(pattern, character);
}

// The best font for `pattern` that FreeType reads and, unless `character` is
// 0, that has it: fontconfig sorts by how well a font matches, the
// character set among the rest, but lists fonts without it too.
const FontFace *FontCollection::firstReadable(FcPattern *pattern, char32_t character)
{
    // Takes the pattern over from the caller and frees it on every return.
    const PatternHolder holder{pattern};
    if (!pattern)
        return nullptr;
    // FcFontSort() expects both substitutions done first. The callers have loaded fontconfig by
    // now; a null configuration would stand for the library's current one.
    FcConfigSubstitute(fontconfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: a font that adds no characters to those before it stays listed,
    // and can step in when an earlier one cannot be read.
    const FontSetHolder sorted{FcFontSort(fontconfig, pattern, FcFalse, nullptr, &result)};
    if (!sorted.set)
        return nullptr;
    for (int i = 0; i < sorted.set->nfont; ++i) {
        FcPattern *font = sorted.set->fonts[i];
        FcCharSet *fontCharacters = nullptr;
        // Asked of fontconfig's data first, so that a font without the character is not opened
        // just to find that out.
        if (character != 0 &&
            (FcPatternGetCharSet(font, FC_CHARSET, 0, &fontCharacters) != FcResultMatch ||
             !FcCharSetHasChar(fontCharacters, FcChar32(character))))
            continue;
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // Leaves index at 0 when the pattern names none.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const FontFace *face =
            openFace(QString::fromUtf8(reinterpret_cast<const char *>(file)), index);
        // FreeType has the last word, as its character map may differ from fontconfig's set.
        if (face && (character == 0 || face->hasCharacter(character)))
            return face;
    }
    return nullptr;
}

const FontFace *FontCollection::openFace(const QString &path, int index)
{
    // The index keeps the faces of one collection file apart: face 1 of a.ttc is "a.ttc#1".
    const QString key = path + QLatin1Char('#') + QString::number(index);
    const auto known = opened.constFind(key);
    if (known != opened.constEnd())
        return known.value();
    std::unique_ptr<FontFace> face;
    QString error;
    // The id is the place the face will take in the vector; a failed open uses none up, so ids run
    // 0, 1, 2 without gaps.
    if (freeType)
        face = FontFace::open(freeType, path, index, int(faces.size()), &error);
    else
        error = QCoreApplication::translate("FontCollection", "FreeType could not start");
    if (!face) {
        unreadable.append(
            QCoreApplication::translate("FontCollection", "Font %1 skipped: %2").arg(path, error));
        qWarning().noquote() << unreadable.constLast();
        opened.insert(key, nullptr);
        return nullptr;
    }
    // Growing the vector moves the owning pointers, not the faces, so the plain pointers handed
    // out earlier stay valid.
    faces.push_back(std::move(face));
    opened.insert(key, faces.back().get());
    return faces.back().get();
}

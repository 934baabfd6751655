// The coverage error of both kinds of distance-field text against FreeType's
// direct anti-aliased rendering of the same glyphs at the same size: the
// baked Latin atlas's fields, and the fields GlyphFieldRenderer makes at run
// time from the font file the atlas was baked from. Every letter and digit
// of the atlas at 8 to 256 px per em, each field evaluated on the CPU as the
// font shader evaluates it (tools/fieldcoverage). Prints a Markdown table.
// Usage: bench_fielderror [FONT_FILE]
#include "BakedFields.h"
#include "CoverageError.h"
#include "DirectRendering.h"
#include "GlyphComparison.h"
#include "text/FontCollection.h"
#include "text/GlyphFieldRenderer.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <optional>

namespace {

const QString defaultFont =
    QStringLiteral("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
const int sizes[] = {8, 16, 32, 64, 128, 256};

struct SizeErrors
{
    CoverageError baked;
    CoverageError runTime;
};

int fail(const QString &message)
{
    QTextStream(stderr) << "bench_fielderror: " << message << '\n';
    return 1;
}

QString lettersAndDigits()
{
    QString characters;
    for (char c = '0'; c <= '9'; ++c)
        characters += QLatin1Char(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        characters += QLatin1Char(c) + QString(QLatin1Char(c + ('a' - 'A')));
    return characters;
}

// What the measurement reads, opened once.
struct Sources
{
    std::optional<BakedFields> baked;
    std::unique_ptr<DirectRendering> direct;
    std::unique_ptr<FontCollection> fonts;
    const FontFace *face = nullptr;
};

QString openSources(const QString &fontPath, Sources &sources)
{
    QString error;
    sources.baked =
        BakedFields::read(":/Assets/Fonts/Candara.fnt", ":/Assets/Fonts/Candara.png", &error);
    if (!sources.baked)
        return error;
    sources.direct = DirectRendering::open(fontPath, &error);
    if (!sources.direct)
        return error;
    sources.fonts = std::make_unique<FontCollection>(QStringList{fontPath});
    sources.face = sources.fonts->primary();
    if (!sources.face)
        return fontPath + ": no face that FreeType reads";
    return QString();
}

// Adds one character's comparisons at every size; an empty string when
// both sources gave a field.
QString measureCharacter(const Sources &sources, QChar character, std::map<int, SizeErrors> &errors)
{
    if (!sources.baked->has(character))
        return QStringLiteral("the baked atlas has no '%1'").arg(character);
    const FT_UInt glyph = sources.direct->glyphIndex(character.unicode());
    // Both faces are of one file, so its glyph numbers serve both.
    if (glyph == 0)
        return QStringLiteral("the font file has no '%1'").arg(character);
    QString error;
    const std::optional<GlyphField> made = GlyphFieldRenderer::render(*sources.face, glyph, &error);
    if (!made || made->image.isNull())
        return QStringLiteral("no run-time field for '%1': %2").arg(character).arg(error);
    const PlacedField baked = sources.baked->field(character);
    const PlacedField runTime = PlacedField::runTime(*made);
    for (const int size : sizes) {
        const std::optional<DirectRendering::Bitmap> reference =
            sources.direct->render(glyph, size, &error);
        if (!reference)
            return QStringLiteral("FreeType cannot render '%1': %2").arg(character).arg(error);
        errors[size].baked.add(GlyphComparison(*reference, baked, size));
        errors[size].runTime.add(GlyphComparison(*reference, runTime, size));
    }
    return QString();
}

// Above the fields' own size the label magnifies them; below, it samples
// them sparser than their pixels.
QString magnification(int size)
{
    const double factor = double(size) / GlyphFieldRenderer::emPixels;
    return size > GlyphFieldRenderer::emPixels
               ? QStringLiteral("%1×").arg(factor, 0, 'f', 2)
               : QStringLiteral("none (%1×)").arg(factor, 0, 'f', 2);
}

void printTable(const std::map<int, SizeErrors> &errors)
{
    std::printf("| size (px per em) | magnification | baked mean | baked max | run-time mean | "
                "run-time max |\n|---|---|---|---|---|---|\n");
    for (const auto &[size, error] : errors)
        std::printf("| %d | %s | %.4f | %.3f | %.4f | %.3f |\n", size,
                    qPrintable(magnification(size)), error.baked.mean(), error.baked.max(),
                    error.runTime.mean(), error.runTime.max());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc > 2)
        return fail("usage: bench_fielderror [FONT_FILE]");
    const QString fontPath = argc == 2 ? QString::fromLocal8Bit(argv[1]) : defaultFont;
    Sources sources;
    const QString problem = openSources(fontPath, sources);
    if (!problem.isEmpty())
        return fail(problem);
    std::map<int, SizeErrors> errors;
    const QString characters = lettersAndDigits();
    for (const QChar character : characters) {
        const QString failure = measureCharacter(sources, character, errors);
        if (!failure.isEmpty())
            return fail(failure);
    }
    std::printf("%d glyphs; coverage 0 to 1, over the pixels of both boxes\n\n",
                int(characters.size()));
    printTable(errors);
    return 0;
}

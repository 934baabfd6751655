#include "text/TextShaper.h"

#include "text/LabelText.h"

#include <QChar>
#include <algorithm>
#include <fribidi.h>

namespace {

// The placeholder's advance: its box is as wide as a capital letter with its
// side bearings, which is about this much of the em in a sans-serif face.
constexpr float placeholderAdvance = 0.6f;

// The line as code points, each with the UTF-16 index it starts at.
struct CodePoints
{
    std::vector<uint32_t> codes;
    std::vector<int> utf16;
};

struct Run
{
    int start = 0;
    int end = 0;
    FriBidiLevel level = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    const FontFace *face = nullptr;
    std::vector<ShapedGlyph> glyphs;
};

struct BufferHolder
{
    hb_buffer_t *buffer;
    ~BufferHolder() { hb_buffer_destroy(buffer); }
};

CodePoints codePointsOf(const QString &text)
{
    CodePoints points;
    points.codes.reserve(size_t(text.size()));
    points.utf16.reserve(size_t(text.size()));
    for (int i = 0; i < text.size(); ++i) {
        points.utf16.push_back(i);
        const QChar unit = text.at(i);
        // The text is sanitized: every surrogate has its pair.
        if (unit.isHighSurrogate() && i + 1 < text.size()) {
            points.codes.push_back(QChar::surrogateToUcs4(unit, text.at(i + 1)));
            ++i;
        } else {
            points.codes.push_back(unit.unicode());
        }
    }
    return points;
}

// FRIBIDI_PAR_ON: the first strong character sets the paragraph's direction.
std::vector<FriBidiLevel> bidiLevels(const std::vector<uint32_t> &codes)
{
    const auto length = FriBidiStrIndex(codes.size());
    std::vector<FriBidiCharType> types(codes.size());
    std::vector<FriBidiBracketType> brackets(codes.size());
    std::vector<FriBidiLevel> levels(codes.size(), 0);
    fribidi_get_bidi_types(codes.data(), length, types.data());
    fribidi_get_bracket_types(codes.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    return levels;
}

bool isRealScript(hb_script_t script)
{
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED;
}

// Common and Inherited characters (spaces, punctuation, marks) take the
// script before them, or at the line's start the first one after them.
std::vector<hb_script_t> resolvedScripts(const std::vector<uint32_t> &codes)
{
    hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(codes.size());
    hb_script_t current = HB_SCRIPT_COMMON;
    size_t leading = codes.size();
    for (size_t i = 0; i < codes.size(); ++i) {
        const hb_script_t own = hb_unicode_script(unicode, codes[i]);
        if (isRealScript(own)) {
            if (!isRealScript(current))
                leading = i;
            current = own;
        }
        scripts[i] = current;
    }
    if (leading < codes.size())
        std::fill(scripts.begin(), scripts.begin() + long(leading), scripts[leading]);
    return scripts;
}

bool hasKana(const std::vector<hb_script_t> &scripts)
{
    return std::any_of(scripts.begin(), scripts.end(), [](hb_script_t script) {
        return script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA;
    });
}

// The language that picks a font's local forms and, through fontconfig, the
// fallback font; Han is read as Japanese beside kana.
QByteArray languageOf(hb_script_t script, bool lineHasKana)
{
    switch (script) {
    case HB_SCRIPT_HAN:
        return lineHasKana ? "ja" : "zh";
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
        return "ja";
    case HB_SCRIPT_CYRILLIC:
        return "ru";
    case HB_SCRIPT_ARABIC:
        return "ar";
    case HB_SCRIPT_HEBREW:
        return "he";
    case HB_SCRIPT_DEVANAGARI:
        return "hi";
    case HB_SCRIPT_THAI:
        return "th";
    case HB_SCRIPT_GREEK:
        return "el";
    default:
        return QByteArray();
    }
}

// Joiners, bidi marks and other format characters draw nothing: they stay
// with the face before them rather than becoming placeholders.
bool drawsNothing(uint32_t code)
{
    return QChar::category(code) == QChar::Other_Format;
}

std::vector<const FontFace *> facesOf(FontCollection &fonts, const std::vector<uint32_t> &codes,
                                      const std::vector<QByteArray> &languages)
{
    std::vector<const FontFace *> faces(codes.size(), nullptr);
    for (size_t i = 0; i < codes.size(); ++i) {
        // The previous character's face first: a mark stays with its base,
        // and a run stays long.
        const FontFace *previous = i > 0 ? faces[i - 1] : nullptr;
        const FontFace *face = fonts.faceFor(codes[i], languages[i], previous);
        if (!face && drawsNothing(codes[i]))
            face = previous ? previous : fonts.primary();
        faces[i] = face;
    }
    return faces;
}

std::vector<Run> runsOf(const std::vector<FriBidiLevel> &levels,
                        const std::vector<hb_script_t> &scripts,
                        const std::vector<const FontFace *> &faces)
{
    std::vector<Run> runs;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (runs.empty() || runs.back().level != levels[i] || runs.back().script != scripts[i] ||
            runs.back().face != faces[i]) {
            Run run;
            run.start = int(i);
            run.level = levels[i];
            run.script = scripts[i];
            run.face = faces[i];
            runs.push_back(std::move(run));
        }
        runs.back().end = int(i) + 1;
    }
    return runs;
}

void addPlaceholders(Run &run, const CodePoints &points, bool rightToLeft)
{
    for (int i = run.start; i < run.end; ++i) {
        ShapedGlyph glyph;
        glyph.advance = placeholderAdvance;
        glyph.cluster = points.utf16[size_t(i)];
        glyph.rightToLeft = rightToLeft;
        run.glyphs.push_back(glyph);
    }
    if (rightToLeft)
        std::reverse(run.glyphs.begin(), run.glyphs.end());
}

// HarfBuzz sees the whole line, so that a run's first and last letters
// join their neighbours as they would unbroken, and it writes a run that
// goes right to left in visual order already.
void shapeRun(Run &run, const CodePoints &points, const QByteArray &language, hb_buffer_t *buffer)
{
    const bool rightToLeft = (run.level & 1) != 0;
    if (!run.face) {
        addPlaceholders(run, points, rightToLeft);
        return;
    }
    const auto length = int(points.codes.size());
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, points.codes.data(), length, unsigned(run.start),
                        run.end - run.start);
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    hb_buffer_set_language(buffer, language.isEmpty()
                                       ? hb_language_get_default()
                                       : hb_language_from_string(language.constData(), -1));
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    if (run.start == 0)
        flags |= HB_BUFFER_FLAG_BOT;
    if (run.end == length)
        flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer, hb_buffer_flags_t(flags));
    hb_shape(run.face->hbFont(), buffer, nullptr, 0);

    int xScale = 0;
    int yScale = 0;
    hb_font_get_scale(run.face->hbFont(), &xScale, &yScale);
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
    float pen = 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph glyph;
        glyph.face = run.face;
        glyph.glyph = infos[i].codepoint;
        glyph.x = pen + float(positions[i].x_offset) / float(xScale);
        glyph.y = float(positions[i].y_offset) / float(yScale);
        glyph.advance = float(positions[i].x_advance) / float(xScale);
        glyph.cluster = points.utf16[infos[i].cluster];
        glyph.rightToLeft = rightToLeft;
        pen += glyph.advance;
        run.glyphs.push_back(glyph);
    }
}

// The bidi rule L2: from the highest level down to the lowest odd one,
// every stretch of runs at that level or higher reverses.
void putInVisualOrder(std::vector<Run> &runs)
{
    FriBidiLevel highest = 0;
    FriBidiLevel lowestOdd = FRIBIDI_BIDI_MAX_EXPLICIT_LEVEL + 2;
    for (const Run &run : runs) {
        highest = std::max(highest, run.level);
        if (run.level & 1)
            lowestOdd = std::min(lowestOdd, run.level);
    }
    for (int level = highest; level >= int(lowestOdd); --level) {
        auto from = runs.begin();
        while (from != runs.end()) {
            from =
                std::find_if(from, runs.end(), [&](const Run &run) { return run.level >= level; });
            const auto to =
                std::find_if(from, runs.end(), [&](const Run &run) { return run.level < level; });
            std::reverse(from, to);
            from = to;
        }
    }
}

} // namespace

TextShaper::TextShaper(FontCollection &fonts) : fonts(fonts) {}

ShapedLine TextShaper::shape(const QString &text) const
{
    ShapedLine line;
    line.text = LabelText::sanitized(text);
    const CodePoints points = codePointsOf(line.text);
    if (points.codes.empty())
        return line;
    const std::vector<FriBidiLevel> levels = bidiLevels(points.codes);
    const std::vector<hb_script_t> scripts = resolvedScripts(points.codes);
    const bool lineHasKana = hasKana(scripts);
    std::vector<QByteArray> languages(points.codes.size());
    for (size_t i = 0; i < scripts.size(); ++i)
        languages[i] = languageOf(scripts[i], lineHasKana);
    const std::vector<const FontFace *> faces = facesOf(fonts, points.codes, languages);

    std::vector<Run> runs = runsOf(levels, scripts, faces);
    const BufferHolder holder{hb_buffer_create()};
    for (Run &run : runs)
        shapeRun(run, points, languages[size_t(run.start)], holder.buffer);
    putInVisualOrder(runs);

    float pen = 0.0f;
    for (const Run &run : runs) {
        const float runStart = pen;
        for (ShapedGlyph glyph : run.glyphs) {
            glyph.x += runStart;
            pen += glyph.advance;
            line.glyphs.push_back(glyph);
        }
    }
    line.advance = pen;
    return line;
}

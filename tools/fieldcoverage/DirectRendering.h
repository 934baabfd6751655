#pragma once

#include <QImage>
#include <QString>
#include <ft2build.h>
#include <memory>
#include <optional>
#include FT_FREETYPE_H

// FreeType's own anti-aliased rendering of a font file's glyphs, unhinted
// and with the origin on a pixel corner, as the fields were made: the
// coverage that a field, drawn at the same size, is measured against.
class DirectRendering
{
public:
    // A glyph's coverage, 0 to 255, and its top-left corner from the
    // origin in pixels, y up, as FreeType's bitmap_left and bitmap_top.
    struct Bitmap
    {
        QImage coverage;
        int left = 0;
        int top = 0;
    };

    // Null, with FreeType's reason in `error`, when the file holds no face.
    static std::unique_ptr<DirectRendering> open(const QString &path, QString *error);
    ~DirectRendering();

    DirectRendering(const DirectRendering &) = delete;
    DirectRendering &operator=(const DirectRendering &) = delete;

    // 0 when the face has no glyph for the character.
    FT_UInt glyphIndex(char32_t character) const;
    // A null coverage for a glyph without ink; nothing, with the reason in
    // `error`, when FreeType fails.
    std::optional<Bitmap> render(FT_UInt glyph, int pixelsPerEm, QString *error) const;

private:
    DirectRendering(FT_Library library, FT_Face face);

    FT_Library library;
    FT_Face face;
};

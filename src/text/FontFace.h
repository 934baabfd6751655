#pragma once

#include <QString>
#include <ft2build.h>
#include <hb.h>
#include <memory>
#include FT_FREETYPE_H

// One face of a font file, read by FreeType for its outlines and fields and
// by HarfBuzz for shaping. FreeType's size is the fields' em size; HarfBuzz
// works in design units, so shaped positions do not depend on it.
class FontFace
{
public:
    // Null, with FreeType's reason in `error`, when the file holds no face
    // that FreeType reads. `id` is the face's key in the glyph atlas.
    static std::unique_ptr<FontFace> open(FT_Library library, const QString &path, int index,
                                          int id, QString *error);
    ~FontFace();

    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;

    int id() const { return faceId; }
    const QString &path() const { return filePath; }
    int index() const { return faceIndex; }
    QString familyName() const;
    bool hasCharacter(char32_t character) const;
    // False for faces of bitmaps only, whose fields come from their strikes.
    bool isScalable() const;
    // Above and below the baseline, in em; both positive.
    float ascent() const;
    float descent() const;

    FT_Face ftFace() const { return face; }
    hb_font_t *hbFont() const { return font; }

private:
    FontFace(FT_Face face, hb_font_t *font, const QString &path, int index, int id);

    FT_Face face;
    hb_font_t *font;
    QString filePath;
    int faceIndex;
    int faceId;
};

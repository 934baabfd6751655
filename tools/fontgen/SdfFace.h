#pragma once

#include "RenderedGlyph.h"

#include <QString>
#include <ft2build.h>
#include <memory>
#include FT_FREETYPE_H

// A font face at one pixel size that renders signed distance fields with
// FreeType's own renderer.
class SdfFace
{
public:
    // The field reaches 0 this many pixels outside the outline.
    static constexpr int spread = 10;
    // Every glyph box keeps this much of the field round its ink.
    static constexpr int padding = 8;

    SdfFace(const QString &path, int faceIndex, int pixelSize);

    QString familyName() const;
    int ascent() const;
    int lineSpacing() const;
    RenderedGlyph render(char32_t codePoint) const;
    bool hasKerning() const;
    int kerning(char32_t left, char32_t right) const;

private:
    FT_UInt glyphIndex(char32_t codePoint) const;
    int toPixels(FT_Short fontUnits) const;
    RenderedGlyph renderInk(int advance) const;
    QImage crop(int left, int top, int width, int height) const;

    // Declared in this order so that the face goes before its library.
    std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> library{nullptr, FT_Done_FreeType};
    std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> face{nullptr, FT_Done_Face};
    int pixelSize;
};

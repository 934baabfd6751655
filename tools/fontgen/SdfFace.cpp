#include "SdfFace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include FT_MODULE_H

namespace {

void check(FT_Error error, const char *what)
{
    if (!error)
        return;
    // FreeType keeps its messages only when built with them.
    const char *message = FT_Error_String(error);
    throw std::runtime_error(std::string(what) + " failed: " +
                             (message ? message : "FreeType error " + std::to_string(error)));
}

// FreeType positions are 26.6 fixed point: 64 units to the pixel.
int roundToPixels(FT_Pos fixedPoint)
{
    return static_cast<int>((fixedPoint + 32) >> 6);
}

} // namespace

SdfFace::SdfFace(const QString &path, int faceIndex, int pixelSize) : pixelSize(pixelSize)
{
    FT_Library libraryHandle = nullptr;
    check(FT_Init_FreeType(&libraryHandle), "FT_Init_FreeType");
    library.reset(libraryHandle);
    // Glyphs go through the bitmap-based renderer ("bsdf"), see renderInk().
    const FT_Int value = spread;
    check(FT_Property_Set(libraryHandle, "bsdf", "spread", &value), "setting the spread");
    const QByteArray file = path.toLocal8Bit();
    FT_Face faceHandle = nullptr;
    check(FT_New_Face(libraryHandle, file.constData(), faceIndex, &faceHandle),
          qPrintable("opening " + path));
    face.reset(faceHandle);
    check(FT_Set_Pixel_Sizes(faceHandle, 0, static_cast<FT_UInt>(pixelSize)), "FT_Set_Pixel_Sizes");
}

QString SdfFace::familyName() const
{
    return QString::fromLatin1(face->family_name);
}

int SdfFace::ascent() const
{
    return toPixels(face->ascender);
}

int SdfFace::lineSpacing() const
{
    return toPixels(face->height);
}

int SdfFace::toPixels(FT_Short fontUnits) const
{
    return static_cast<int>(std::lround(double(fontUnits) * pixelSize / face->units_per_EM));
}

FT_UInt SdfFace::glyphIndex(char32_t codePoint) const
{
    const FT_UInt index = FT_Get_Char_Index(face.get(), codePoint);
    if (index == 0)
        throw std::runtime_error("the face has no glyph for U+" +
                                 QString::number(codePoint, 16).toUpper().toStdString());
    return index;
}

RenderedGlyph SdfFace::render(char32_t codePoint) const
{
    // Unhinted outlines: the field is meant to be scaled, so the shapes keep
    // their design proportions instead of being fitted to this one size.
    const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    check(FT_Load_Glyph(face.get(), glyphIndex(codePoint), flags), "FT_Load_Glyph");
    const int advance = roundToPixels(face->glyph->advance.x);
    if (face->glyph->outline.n_points == 0)
        return RenderedGlyph{QImage(), 0, 0, advance};
    return renderInk(advance);
}

RenderedGlyph SdfFace::renderInk(int advance) const
{
    // Coverage first, then the field from that bitmap: FreeType documents this
    // path as the robust one for overlapping contours and tiny features.
    FT_GlyphSlot slot = face->glyph;
    check(FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL), "rendering coverage");
    const int inkLeft = slot->bitmap_left;
    const int inkTop = slot->bitmap_top;
    const int inkWidth = static_cast<int>(slot->bitmap.width);
    const int inkHeight = static_cast<int>(slot->bitmap.rows);
    check(FT_Render_Glyph(slot, FT_RENDER_MODE_SDF), "rendering the distance field");
    const QImage field =
        crop(inkLeft - padding, inkTop + padding, inkWidth + 2 * padding, inkHeight + 2 * padding);
    return RenderedGlyph{field, inkLeft, inkTop, advance};
}

// Copies the part of the rendered bitmap whose top-left corner lies at
// (left, top) in glyph space (y up), as in bitmap_left and bitmap_top.
QImage SdfFace::crop(int left, int top, int width, int height) const
{
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bitmap = slot->bitmap;
    const int column0 = left - slot->bitmap_left;
    const int row0 = slot->bitmap_top - top;
    if (column0 < 0 || row0 < 0 || column0 + width > int(bitmap.width) ||
        row0 + height > int(bitmap.rows))
        throw std::runtime_error("the distance field has less margin than the padding");
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const unsigned char *source = bitmap.buffer + (row0 + y) * bitmap.pitch + column0;
        std::copy(source, source + width, image.scanLine(y));
    }
    return image;
}

bool SdfFace::hasKerning() const
{
    return FT_HAS_KERNING(face.get());
}

int SdfFace::kerning(char32_t left, char32_t right) const
{
    FT_Vector delta{0, 0};
    check(FT_Get_Kerning(face.get(), glyphIndex(left), glyphIndex(right), FT_KERNING_UNFITTED,
                         &delta),
          "FT_Get_Kerning");
    return roundToPixels(delta.x);
}

/*
 * Opens a font file with FreeType and turns single glyphs into 8-bit coverage images. open()
 * passes the library and the face to the object, whose destructor releases both. render() sets the
 * size, loads and rasterises in that order, and a failed step skips the rest. The face's size and
 * glyph slot are overwritten by the next render(), so the pixels are copied out before it returns.
 */
#include "DirectRendering.h"

#include "text/FreeTypeError.h"

#include <algorithm>

namespace {

// Rows of the bitmap as they are, whatever its pitch; empty for no ink.
QImage coverageImage(const FT_Bitmap &bitmap)
{
    if (bitmap.width == 0 || bitmap.rows == 0)
        return QImage();
    QImage image(int(bitmap.width), int(bitmap.rows), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        // Both sides may pad their rows, by pitch here and to four bytes in QImage, so only the
        // width's bytes are copied, row by row.
        const unsigned char *row = bitmap.buffer + y * bitmap.pitch;
        std::copy(row, row + image.width(), image.scanLine(y));
    }
    return image;
}

} // namespace

std::unique_ptr<DirectRendering> DirectRendering::open(const QString &path, QString *error)
{
    FT_Library library = nullptr;
    if (const FT_Error failed = FT_Init_FreeType(&library)) {
        *error = FreeTypeError::message(failed);
        return nullptr;
    }
    FT_Face face = nullptr;
    if (const FT_Error failed = FT_New_Face(library, path.toLocal8Bit().constData(), 0, &face)) {
        *error = path + ": " + FreeTypeError::message(failed);
        // No object owns the library yet, so the destructor cannot release it.
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::unique_ptr<DirectRendering>(new DirectRendering(library, face));
}

DirectRendering::DirectRendering(FT_Library library, FT_Face face) : library(library), face(face) {}

DirectRendering::~DirectRendering()
{
    // The face goes first: releasing the library would free it too and leave this handle dangling.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

FT_UInt DirectRendering::glyphIndex(char32_t character) const
{
    return FT_Get_Char_Index(face, character);
}

std::optional<DirectRendering::Bitmap> DirectRendering::render(FT_UInt glyph, int pixelsPerEm,
                                                               QString *error) const
{
    // A width of 0 means the same as the height.
    FT_Error failed = FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelsPerEm));
    if (!failed)
        failed = FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (!failed)
        failed = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    if (failed) {
        *error = FreeTypeError::message(failed);
        return std::nullopt;
    }
    const FT_GlyphSlot slot = face->glyph;
    return Bitmap{coverageImage(slot->bitmap), slot->bitmap_left, slot->bitmap_top};
}

#include "text/FontFace.h"

#include "text/FreeTypeError.h"

#include "model/RegularFile.h"
#include "text/GlyphFieldRenderer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <hb-ft.h>
#include <hb-ot.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Larger than any real font; FreeType reads only the tables it needs, so the
// limit only keeps a device-sized file from being taken for one.
constexpr qint64 largestFont = qint64(1) << 30;

// FreeType reads the font through the descriptor that RegularFile checked,
// so no FIFO can be put in the file's place before FreeType opens it.
unsigned long readStream(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                         unsigned long count)
{
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = ::pread(int(stream->descriptor.value), buffer + done, count - done,
                                    off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

void closeStream(FT_Stream stream)
{
    ::close(int(stream->descriptor.value));
    delete stream;
}

// The strike nearest the fields' em size: a face of bitmaps only has no other.
FT_Error selectNearestStrike(FT_Face face)
{
    int nearest = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (std::abs(face->available_sizes[i].y_ppem / 64 - GlyphFieldRenderer::emPixels) <
            std::abs(face->available_sizes[nearest].y_ppem / 64 - GlyphFieldRenderer::emPixels))
            nearest = i;
    }
    return FT_Select_Size(face, nearest);
}

FT_Error setFieldSize(FT_Face face)
{
    FT_Error status = FT_Err_Invalid_File_Format;
    if (FT_IS_SCALABLE(face))
        status = FT_Set_Pixel_Sizes(face, 0, GlyphFieldRenderer::emPixels);
    else if (face->num_fixed_sizes > 0)
        status = selectNearestStrike(face);
    if (status != 0)
        return status;
    // Every length in em is divided by one of these.
    const bool hasScale = FT_IS_SCALABLE(face)
                              ? face->units_per_EM > 0
                              : face->size->metrics.x_ppem > 0 && face->size->metrics.y_ppem > 0;
    return hasScale ? FT_Err_Ok : FT_Err_Invalid_Pixel_Size;
}

// HarfBuzz reads an outline font's own tables, in design units, so that a
// position over the em is the same at every size. A face of bitmaps only may
// have no such tables: FreeType's strike metrics give its advances, in 26.6
// pixels of the strike.
hb_font_t *createShapingFont(FT_Face face)
{
    if (!FT_IS_SCALABLE(face)) {
        hb_font_t *font = hb_ft_font_create_referenced(face);
        const int strike = int(face->size->metrics.x_ppem) * 64;
        hb_font_set_scale(font, strike, strike);
        return font;
    }
    hb_face_t *shapingFace = hb_ft_face_create_referenced(face);
    hb_font_t *font = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    hb_ot_font_set_funcs(font);
    const int upem = int(face->units_per_EM);
    hb_font_set_scale(font, upem, upem);
    return font;
}

FT_Error openStreamFace(FT_Library library, int descriptor, qint64 size, int index, FT_Face *face)
{
    auto *stream = new FT_StreamRec{};
    stream->descriptor.value = descriptor;
    stream->size = static_cast<unsigned long>(size);
    stream->read = readStream;
    stream->close = closeStream;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = stream;
    // FreeType closes the stream itself, on failure here or in FT_Done_Face.
    return FT_Open_Face(library, &arguments, index, face);
}

} // namespace

std::unique_ptr<FontFace> FontFace::open(FT_Library library, const QString &path, int index, int id,
                                         QString *error)
{
    qint64 size = 0;
    const int descriptor = RegularFile::open(path, largestFont, &size, error);
    if (descriptor < 0)
        return nullptr;
    FT_Face face = nullptr;
    FT_Error status = openStreamFace(library, descriptor, size, index, &face);
    if (status == 0)
        status = setFieldSize(face);
    if (status != 0) {
        if (face)
            FT_Done_Face(face);
        *error = FreeTypeError::message(status);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(face, createShapingFont(face), path, index, id));
}

FontFace::FontFace(FT_Face face, hb_font_t *font, const QString &path, int index, int id)
    : face(face), font(font), filePath(path), faceIndex(index), faceId(id)
{
}

FontFace::~FontFace()
{
    // HarfBuzz holds a reference of its own to the FreeType face.
    hb_font_destroy(font);
    FT_Done_Face(face);
}

QString FontFace::familyName() const
{
    return QString::fromUtf8(face->family_name ? face->family_name : "");
}

bool FontFace::hasCharacter(char32_t character) const
{
    return FT_Get_Char_Index(face, FT_ULong(character)) != 0;
}

bool FontFace::isScalable() const
{
    return FT_IS_SCALABLE(face);
}

float FontFace::ascent() const
{
    if (isScalable())
        return float(face->ascender) / float(face->units_per_EM);
    return float(face->size->metrics.ascender) / float(face->size->metrics.y_ppem * 64);
}

float FontFace::descent() const
{
    if (isScalable())
        return -float(face->descender) / float(face->units_per_EM);
    return -float(face->size->metrics.descender) / float(face->size->metrics.y_ppem * 64);
}

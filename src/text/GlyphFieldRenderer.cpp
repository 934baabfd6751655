#include "text/GlyphFieldRenderer.h"

#include "text/FreeTypeError.h"

#include <QRectF>
#include <QSize>
#include <algorithm>
#include <cmath>

#include FT_BITMAP_H
#include FT_MODULE_H
#include FT_OUTLINE_H

namespace {

QString reasonOf(FT_Error error, const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), FreeTypeError::message(error));
}

// A field's pixels, as FreeType counts them: x right, y up from the origin.
struct PixelBox
{
    int left;
    int top;
    int width;
    int height;
};

// The field of a glyph whose ink covers `ink`, cut from FreeType's bitmap with
// exactly `padding` pixels round the ink.
std::optional<QImage> cropped(const FT_GlyphSlot slot, const PixelBox &ink, QString *error)
{
    const FT_Bitmap &bitmap = slot->bitmap;
    const int padding = GlyphFieldRenderer::padding;
    const int column0 = ink.left - padding - slot->bitmap_left;
    const int row0 = slot->bitmap_top - (ink.top + padding);
    const int width = ink.width + 2 * padding;
    const int height = ink.height + 2 * padding;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || column0 < 0 || row0 < 0 ||
        column0 + width > int(bitmap.width) || row0 + height > int(bitmap.rows)) {
        *error = QStringLiteral("the distance field is not the size FreeType documents");
        return std::nullopt;
    }
    // A negative pitch stores the rows bottom up; the buffer starts at the
    // bottom row then.
    const int pitch = bitmap.pitch;
    const unsigned char *topRow =
        pitch >= 0 ? bitmap.buffer : bitmap.buffer + std::ptrdiff_t(bitmap.rows - 1) * -pitch;
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const unsigned char *source = topRow + std::ptrdiff_t(row0 + y) * pitch + column0;
        std::copy(source, source + width, image.scanLine(y));
    }
    return image;
}

GlyphField fieldFromPixels(QImage image, const PixelBox &ink, float pixelsPerEm)
{
    const int padding = GlyphFieldRenderer::padding;
    GlyphField field;
    field.left = (ink.left - padding) / pixelsPerEm;
    field.top = (ink.top + padding) / pixelsPerEm;
    field.width = image.width() / pixelsPerEm;
    field.height = image.height() / pixelsPerEm;
    field.image = std::move(image);
    return field;
}

// Both renderers give a field `spread` pixels wider than the ink on every
// side (FreeType 2.12's ftsdf.c and ftbsdf.c), the ink's box rounded out to
// whole pixels.
PixelBox inkOfField(const FT_GlyphSlot slot)
{
    const int spread = GlyphFieldRenderer::spread;
    return PixelBox{slot->bitmap_left + spread, slot->bitmap_top - spread,
                    int(slot->bitmap.width) - 2 * spread, int(slot->bitmap.rows) - 2 * spread};
}

// FreeType would make a field of whatever size a font claims for a glyph;
// none larger than an atlas page is ever drawn.
constexpr int largestInk = 16 * GlyphFieldRenderer::emPixels;

QSize inkPixels(const FT_GlyphSlot slot)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return QSize(int(slot->bitmap.width), int(slot->bitmap.rows));
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    return QSize(int((box.xMax - box.xMin) / 64), int((box.yMax - box.yMin) / 64));
}

std::optional<GlyphField> renderLoaded(FT_Face face, QString *error)
{
    const FT_GlyphSlot slot = face->glyph;
    const bool blank = slot->format == FT_GLYPH_FORMAT_OUTLINE
                           ? slot->outline.n_points == 0
                           : slot->bitmap.width == 0 || slot->bitmap.rows == 0;
    if (blank)
        return GlyphField();
    if (const QSize ink = inkPixels(slot); ink.width() > largestInk || ink.height() > largestInk) {
        *error = QStringLiteral("the glyph is %1 x %2 pixels, larger than any letter")
                     .arg(ink.width())
                     .arg(ink.height());
        return std::nullopt;
    }
    if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY &&
        slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        *error = QStringLiteral("the strike's bitmaps are neither grey nor black and white");
        return std::nullopt;
    }
    // "bsdf" refuses a bitmap that the font's driver keeps (BDF, PCF): the
    // slot takes a copy of its own.
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        if (const FT_Error failure = FT_GlyphSlot_Own_Bitmap(slot)) {
            *error = reasonOf(failure, "copying the strike's bitmap");
            return std::nullopt;
        }
    }
    // An outline goes to "sdf", a bitmap to "bsdf": FreeType picks the
    // renderer by the slot's format.
    if (const FT_Error failure = FT_Render_Glyph(slot, FT_RENDER_MODE_SDF)) {
        *error = reasonOf(failure, "making the distance field");
        return std::nullopt;
    }
    const PixelBox ink = inkOfField(slot);
    if (ink.width <= 0 || ink.height <= 0)
        return GlyphField();
    std::optional<QImage> image = cropped(slot, ink, error);
    if (!image)
        return std::nullopt;
    // The strike of a bitmap face has its own size; its pixels are still
    // that size's em.
    const float pixelsPerEm = face->size ? float(face->size->metrics.y_ppem) : 0.0f;
    if (pixelsPerEm <= 0.0f) {
        *error = QStringLiteral("the face has no size");
        return std::nullopt;
    }
    return fieldFromPixels(std::move(*image), ink, pixelsPerEm);
}

// A field value for a signed distance in field pixels, negative inside:
// FreeType's mapping, 128 on the outline and 128 / spread per pixel.
uchar fieldValue(float distance)
{
    const float value = 128.0f - distance * (128.0f / GlyphFieldRenderer::spread);
    return uchar(std::clamp(std::lround(value), 0L, 255L));
}

// Signed distance from `x`, `y` to a rectangle, negative inside.
float rectangleDistance(const QRectF &rectangle, float x, float y)
{
    const float dx = float(std::abs(x - rectangle.center().x()) - rectangle.width() / 2);
    const float dy = float(std::abs(y - rectangle.center().y()) - rectangle.height() / 2);
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f);
}

// The field of `outer` (em, y up, x from the origin), hollowed to a frame
// `stroke` em wide unless `stroke` is zero, made in field pixels as FreeType
// makes a glyph's.
GlyphField rectangleField(const QRectF &outer, float stroke)
{
    const float em = GlyphFieldRenderer::emPixels;
    const QRectF outerPixels(outer.x() * em, outer.y() * em, outer.width() * em,
                             outer.height() * em);
    const QRectF innerPixels =
        outerPixels.adjusted(stroke * em, stroke * em, -stroke * em, -stroke * em);
    // y grows upwards, so the rectangle's y() is its bottom edge.
    const int inkLeft = int(std::floor(outerPixels.x()));
    const int inkBottom = int(std::floor(outerPixels.y()));
    const int inkTop = int(std::ceil(outerPixels.y() + outerPixels.height()));
    const int inkRight = int(std::ceil(outerPixels.x() + outerPixels.width()));
    const PixelBox ink{inkLeft, inkTop, inkRight - inkLeft, inkTop - inkBottom};
    const int padding = GlyphFieldRenderer::padding;
    QImage image(ink.width + 2 * padding, ink.height + 2 * padding, QImage::Format_Grayscale8);
    for (int row = 0; row < image.height(); ++row) {
        uchar *line = image.scanLine(row);
        const float y = ink.top + padding - row - 0.5f;
        for (int column = 0; column < image.width(); ++column) {
            const float x = ink.left - padding + column + 0.5f;
            float distance = rectangleDistance(outerPixels, x, y);
            if (stroke > 0.0f)
                distance = std::max(distance, -rectangleDistance(innerPixels, x, y));
            line[column] = fieldValue(distance);
        }
    }
    return fieldFromPixels(std::move(image), ink, em);
}

} // namespace

bool GlyphFieldRenderer::configure(FT_Library library)
{
    const FT_Int value = spread;
    const bool outlines = FT_Property_Set(library, "sdf", "spread", &value) == 0;
    const bool bitmaps = FT_Property_Set(library, "bsdf", "spread", &value) == 0;
    return outlines && bitmaps;
}

std::optional<GlyphField> GlyphFieldRenderer::render(const FontFace &face, quint32 glyph,
                                                     QString *error)
{
    const FT_Face ftFace = face.ftFace();
    if (glyph >= FT_ULong(ftFace->num_glyphs)) {
        *error = QStringLiteral("glyph %1 is beyond the face's %2 glyphs")
                     .arg(glyph)
                     .arg(ftFace->num_glyphs);
        return std::nullopt;
    }
    // The field is cut by the spread; a library that was not configured
    // would make fields of FreeType's own, other spreads.
    if (!configure(ftFace->glyph->library)) {
        *error = QStringLiteral("this FreeType has no distance-field renderers");
        return std::nullopt;
    }
    // Unhinted outlines keep their design shapes, since the field is scaled;
    // a face of bitmaps only has its strike and nothing else.
    const FT_Int32 flags =
        FT_IS_SCALABLE(ftFace) ? FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
    if (const FT_Error failure = FT_Load_Glyph(ftFace, glyph, flags)) {
        *error = reasonOf(failure, "loading the glyph");
        return std::nullopt;
    }
    return renderLoaded(ftFace, error);
}

// Sized as a capital letter, with a little room on either side within the
// placeholder's advance.
GlyphField GlyphFieldRenderer::placeholder()
{
    return rectangleField(QRectF(0.05, 0.0, 0.5, 0.7), 0.06f);
}

GlyphField GlyphFieldRenderer::underline()
{
    return rectangleField(QRectF(0.0, -0.16, underlineLength, 0.06), 0.0f);
}

// Centred on the caret's position, so that it stands between two glyphs.
GlyphField GlyphFieldRenderer::caret()
{
    constexpr float width = 0.06f;
    return rectangleField(QRectF(-width / 2, caretBottom, width, caretTop - caretBottom), 0.0f);
}

/*
 * Brings baked and run-time distance fields to one form, a rectangle of texels and a corner
 * measured from the glyph's origin, so that coverageAt() treats them alike. A point is moved into
 * the quad, then into the image, and ShaderCoverage does the rest.
 */
#include "PlacedField.h"

#include "ShaderCoverage.h"
#include "text/GlyphFieldRenderer.h"

PlacedField::PlacedField(QImage image, QRect texels, QPointF topLeft)
    : image(std::move(image)), texels(texels), topLeft(topLeft)
{
}

PlacedField PlacedField::baked(const QImage &atlasAlpha, const Glyph &glyph, int base)
{
    // With yOffset 10 and base 50 the quad starts at -40, 40 field pixels above the baseline.
    return PlacedField(atlasAlpha, QRect(glyph.x, glyph.y, glyph.width, glyph.height),
                       QPointF(glyph.xOffset, glyph.yOffset - base));
}

PlacedField PlacedField::runTime(const GlyphField &field)
{
    constexpr double em = GlyphFieldRenderer::emPixels;
    return PlacedField(field.image, field.image.rect(), QPointF(field.left * em, -field.top * em));
}

QImage PlacedField::alphaChannel(const QImage &atlas)
{
    return atlas.convertToFormat(QImage::Format_Alpha8);
}

QRectF PlacedField::quad() const
{
    return QRectF(topLeft, QSizeF(texels.size()));
}

float PlacedField::coverageAt(QPointF point) const
{
    const QPointF inQuad = point - topLeft;
    // The right and bottom edges are outside, so quads that share an edge never both claim a point
    // on it.
    if (inQuad.x() < 0.0 || inQuad.y() < 0.0 || inQuad.x() >= texels.width() ||
        inQuad.y() >= texels.height())
        return 0.0f;
    return ShaderCoverage::coverage(ShaderCoverage::sample(image, texels.topLeft() + inQuad));
}

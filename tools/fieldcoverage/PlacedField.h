#pragma once

#include "text/Glyph.h"
#include "text/GlyphField.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

// A glyph's distance field where a label draws it: its texels in an image
// (a baked atlas, or a run-time field alone) and its quad in field pixels
// from the glyph's origin, x right and y down, at the fields' 58 px per em.
// Either source is sampled as the font shader samples its texture.
class PlacedField
{
public:
    // `image` holds one byte per texel (Format_Grayscale8 or Format_Alpha8);
    // `texels` is the glyph's rectangle in it, drawn as the quad whose
    // top-left corner lies at `topLeft`.
    PlacedField(QImage image, QRect texels, QPointF topLeft);

    // The baked atlas's alpha, its glyph record and the descriptor's base
    // (how far the baseline lies below the pen's line).
    static PlacedField baked(const QImage &atlasAlpha, const Glyph &glyph, int base);
    static PlacedField runTime(const GlyphField &field);
    // The atlas's alpha channel, where the baked fields are kept.
    static QImage alphaChannel(const QImage &atlas);

    QRectF quad() const;
    // The coverage the font shader draws at `point` (field pixels, as the
    // quad), through bilinear sampling of the whole image; 0 off the quad,
    // where the label draws nothing.
    float coverageAt(QPointF point) const;

private:
    QImage image;
    QRect texels;
    QPointF topLeft;
};

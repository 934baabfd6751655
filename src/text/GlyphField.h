#pragma once

#include <QImage>

// One glyph's distance field, in the baked atlases' convention: 8 bits, the
// outline at 128, rising inside, GlyphFieldRenderer::spread field pixels to
// 0 and to 255. Distances in em, y up.
struct GlyphField
{
    // Format_Grayscale8, with GlyphFieldRenderer::padding pixels round the
    // ink; null for a glyph without ink (a space).
    QImage image;
    // The image's top-left corner from the glyph's origin.
    float left = 0.0f;
    float top = 0.0f;
    // The image's size.
    float width = 0.0f;
    float height = 0.0f;
};

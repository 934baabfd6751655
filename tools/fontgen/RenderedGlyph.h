#pragma once

#include <QImage>

// A rendered glyph: its distance field cropped to the ink box plus the
// padding, and its metrics in whole pixels.
struct RenderedGlyph
{
    QImage field;    // Grayscale8; null when the glyph has no ink
    int inkLeft = 0; // left bearing of the ink box
    int inkTop = 0;  // top of the ink box above the baseline
    int advance = 0;
};

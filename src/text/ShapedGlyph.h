#pragma once

#include "text/FontFace.h"

// One glyph of a shaped line. Distances are in em, x from the line's start
// to the right, y up from the baseline.
struct ShapedGlyph
{
    // Null where no installed font has the character: the placeholder.
    const FontFace *face = nullptr;
    quint32 glyph = 0;
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
    // The first UTF-16 unit of ShapedLine::text that the glyph draws.
    int cluster = 0;
    // Whether the glyph's run goes right to left.
    bool rightToLeft = false;
};

#pragma once

// One character's record from a font descriptor, in atlas pixels. y counts
// from the image's top row; yOffset is how far the quad's top lies below the
// pen's line.
struct Glyph
{
    int xAdvance = 0;
    int xOffset = 0;
    int yOffset = 0;
    int height = 0;
    int width = 0;
    int x = 0;
    int y = 0;
};

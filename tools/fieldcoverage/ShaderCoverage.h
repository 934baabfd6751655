#pragma once

#include <QImage>
#include <QPointF>

// The font shader's arithmetic on the CPU, so that a field's drawn coverage
// is measured without a GL and the same on every machine: GL_LINEAR sampling
// of an 8-bit channel clamped to the image's edge (OpenGL 3.3, 3.8.11),
// then font.frag's threshold. The one freedom left is the GL's: it may
// weight the four texels with fewer bits than a float (llvmpipe uses 8).
class ShaderCoverage
{
public:
    // font.frag's constants: the outline at distance 0.5, a fade 0.1 wide.
    static constexpr float width = 0.5f;
    static constexpr float edge = 0.1f;

    // The field (0 to 1) at `texel` in texel units of a Format_Grayscale8
    // image, texel centres at +0.5, clamped to the image's edge.
    static float sample(const QImage &field, QPointF texel);
    // 1 - smoothstep(width, width + edge, 1 - field).
    static float coverage(float field);
};

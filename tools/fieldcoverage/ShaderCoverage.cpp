/*
 * Repeats the work of one fragment: sample() blends the four texels around a point, and coverage()
 * turns the blended value into opacity.
 */
#include "ShaderCoverage.h"

#include <algorithm>
#include <cmath>

namespace {

float texelValue(const QImage &field, int x, int y)
{
    // Neighbours beyond the border repeat the border texel; the image needs at least one texel.
    x = std::clamp(x, 0, field.width() - 1);
    y = std::clamp(y, 0, field.height() - 1);
    return float(field.constScanLine(y)[x]) / 255.0f;
}

float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float ShaderCoverage::sample(const QImage &field, QPointF texel)
{
    const float u = float(texel.x()) - 0.5f;
    const float v = float(texel.y()) - 0.5f;
    // At texel 0.2, u is -0.3, so floor gives column -1 and alpha 0.7; a plain cast would give
    // column 0.
    const float column = std::floor(u);
    const float row = std::floor(v);
    const float alpha = u - column;
    const float beta = v - row;
    const int x = int(column);
    const int y = int(row);
    const float top =
        (1.0f - alpha) * texelValue(field, x, y) + alpha * texelValue(field, x + 1, y);
    const float bottom =
        (1.0f - alpha) * texelValue(field, x, y + 1) + alpha * texelValue(field, x + 1, y + 1);
    return (1.0f - beta) * top + beta * bottom;
}

float ShaderCoverage::coverage(float field)
{
    // A field of 0.5 or more gives 1, 0.45 gives 0.5, and 0.4 or less gives 0.
    return 1.0f - smoothstep(width, width + edge, 1.0f - field);
}

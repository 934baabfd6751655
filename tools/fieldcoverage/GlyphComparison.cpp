/*
 * Lays a glyph's reference bitmap and its distance field on one pixel grid and measures how far
 * they differ. The constructor does all the sampling: it unites both boxes, sizes the two arrays
 * to the result and fills them row by row, so the error methods only read. Both boxes count from
 * the glyph's origin with y down, without which their union would mean nothing.
 */
#include "GlyphComparison.h"

#include "text/GlyphFieldRenderer.h"

#include <algorithm>
#include <cmath>

GlyphComparison::GlyphComparison(const DirectRendering::Bitmap &reference, const PlacedField &field,
                                 int pixelsPerEm)
{
    const double scale = double(pixelsPerEm) / GlyphFieldRenderer::emPixels;
    const QRect inked = referenceBox(reference);
    box = inked.united(fieldBox(field, scale));
    // The box must be final by now, since pixelCount() and index() derive from it. Pixels outside
    // the bitmap keep this 0.
    referenceCoverage.resize(std::size_t(pixelCount()), 0.0f);
    drawnCoverage.resize(std::size_t(pixelCount()), 0.0f);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QPoint pixel = box.topLeft() + QPoint(x, y);
            if (inked.contains(pixel)) {
                const QPoint inBitmap = pixel - inked.topLeft();
                referenceCoverage[index(x, y)] =
                    float(reference.coverage.constScanLine(inBitmap.y())[inBitmap.x()]) / 255.0f;
            }
            // At 29 pixels per em the scale is 0.5, so pixel (3, 0) has its centre at (3.5, 0.5)
            // and reads the field at (7, 1).
            const QPointF centre = QPointF(pixel) + QPointF(0.5, 0.5);
            drawnCoverage[index(x, y)] = field.coverageAt(centre / scale);
        }
}

QRect GlyphComparison::referenceBox(const DirectRendering::Bitmap &reference)
{
    if (reference.coverage.isNull())
        return QRect();
    // FreeType counts top upwards: a top of 12 puts the first row at y = -12.
    return QRect(QPoint(reference.left, -reference.top), reference.coverage.size());
}

// Every pixel that the scaled quad touches; those whose centre it misses
// get no coverage, as the GL rasterises them.
QRect GlyphComparison::fieldBox(const PlacedField &field, double scale)
{
    const QRectF quad = field.quad();
    const QRectF scaled(quad.topLeft() * scale, quad.size() * scale);
    // Rounds outwards: a quad from -1.3 to 4.2 covers pixels -2 to 4.
    return scaled.toAlignedRect();
}

float GlyphComparison::error(int x, int y) const
{
    return errorAt(std::size_t(index(x, y)));
}

float GlyphComparison::errorAt(std::size_t i) const
{
    return std::abs(referenceCoverage[i] - drawnCoverage[i]);
}

double GlyphComparison::errorSum() const
{
    double sum = 0.0;
    for (std::size_t i = 0; i < drawnCoverage.size(); ++i)
        sum += errorAt(i);
    return sum;
}

float GlyphComparison::maxError() const
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < drawnCoverage.size(); ++i)
        largest = std::max(largest, errorAt(i));
    return largest;
}

#pragma once

#include "DirectRendering.h"
#include "PlacedField.h"

#include <QImage>
#include <QRect>
#include <vector>

// One glyph at one size, pixel by pixel over the union of both boxes:
// FreeType's coverage, and the field's as a label of that many pixels per
// em draws it, each output pixel's centre taken into the field by the
// scale pixelsPerEm / 58.
class GlyphComparison
{
public:
    GlyphComparison(const DirectRendering::Bitmap &reference, const PlacedField &field,
                    int pixelsPerEm);

    // Output pixels from the glyph's origin, x right and y down.
    QRect area() const { return box; }
    // Coverage from 0 to 1 at a pixel of area(), counted from its corner.
    float reference(int x, int y) const { return referenceCoverage[index(x, y)]; }
    float drawn(int x, int y) const { return drawnCoverage[index(x, y)]; }
    float error(int x, int y) const;
    double errorSum() const;
    float maxError() const;
    int pixelCount() const { return box.width() * box.height(); }

private:
    int index(int x, int y) const { return y * box.width() + x; }
    float errorAt(std::size_t i) const;
    static QRect referenceBox(const DirectRendering::Bitmap &reference);
    static QRect fieldBox(const PlacedField &field, double scale);

    QRect box;
    std::vector<float> referenceCoverage;
    std::vector<float> drawnCoverage;
};

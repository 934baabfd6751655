#include "text/ShapedLine.h"

#include <algorithm>
#include <limits>

namespace {

// The left and right edges of the glyphs that draw the cluster `cluster`.
struct Extent
{
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    bool rightToLeft = false;
};

Extent clusterExtent(const std::vector<ShapedGlyph> &glyphs, int cluster)
{
    Extent extent;
    for (const ShapedGlyph &glyph : glyphs) {
        if (glyph.cluster != cluster)
            continue;
        extent.left = std::min(extent.left, glyph.x);
        extent.right = std::max(extent.right, glyph.x + glyph.advance);
        extent.rightToLeft = glyph.rightToLeft;
    }
    return extent;
}

} // namespace

float ShapedLine::caretX(int index) const
{
    if (glyphs.empty())
        return 0.0f;
    // A caret inside a cluster (a ligature, a character and its marks)
    // stands at the cluster's start; at the end of the text, after the
    // cluster that comes last in reading order.
    const bool atEnd = index >= text.size();
    int cluster = -1;
    for (const ShapedGlyph &glyph : glyphs) {
        if ((atEnd || glyph.cluster <= index) && glyph.cluster > cluster)
            cluster = glyph.cluster;
    }
    if (cluster < 0)
        return glyphs.front().rightToLeft ? advance : 0.0f;
    const Extent extent = clusterExtent(glyphs, cluster);
    if (atEnd)
        return extent.rightToLeft ? extent.left : extent.right;
    return extent.rightToLeft ? extent.right : extent.left;
}

#pragma once

class GlyphComparison;

// The absolute coverage error over many glyphs' pixels: the mean over all
// of them together, and the largest.
class CoverageError
{
public:
    void add(const GlyphComparison &comparison);
    double mean() const;
    double max() const { return largest; }
    long long pixels() const { return count; }

private:
    double sum = 0.0;
    double largest = 0.0;
    long long count = 0;
};

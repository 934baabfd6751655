/*
 * Pools glyph comparisons into running totals, so a large glyph weighs more in the mean than a
 * small one.
 */
#include "CoverageError.h"

#include "GlyphComparison.h"

#include <algorithm>

void CoverageError::add(const GlyphComparison &comparison)
{
    sum += comparison.errorSum();
    largest = std::max(largest, double(comparison.maxError()));
    count += comparison.pixelCount();
}

double CoverageError::mean() const
{
    return count ? sum / double(count) : 0.0;
}

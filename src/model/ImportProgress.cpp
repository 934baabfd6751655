#include "model/ImportProgress.h"

#include <algorithm>
#include <cmath>

ImportProgress::ImportProgress(std::function<void(double)> report, double share)
    : report(std::move(report)), share(share)
{
}

bool ImportProgress::Update(float percentage)
{
    // -1 is "still working, fraction unknown".
    if (!std::isfinite(percentage) || percentage < 0.0f)
        return true;
    const double fraction = std::clamp(double(percentage), 0.0, 1.0) * share;
    // In steps of a hundredth at least: assimp may call this very often.
    if ((fraction >= reported + 0.01 || (fraction == share && fraction > reported)) && report) {
        reported = fraction;
        report(fraction);
    }
    return true;
}

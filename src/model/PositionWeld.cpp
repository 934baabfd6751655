/*
 * Adds up the normals of each position group, then gives every vertex of the group the same
 * unit-length sum.
 */
#include "model/PositionWeld.h"

#include "model/PositionGroups.h"

#include <cmath>

std::vector<float> PositionWeld::shellNormals(const std::vector<float> &positions,
                                              const std::vector<float> &normals)
{
    const size_t count = positions.size() / 3;
    std::vector<float> shell(count * 3, 0.0f);
    // With too few normals the result is all zeros, still 3 floats per vertex.
    if (normals.size() < count * 3)
        return shell;
    const PositionGroups groups(positions);
    const std::vector<std::uint32_t> &groupOf = groups.ofVertices();
    std::vector<double> sums(std::size_t(groups.count()) * 3, 0.0);
    for (size_t v = 0; v < count; ++v)
        for (int i = 0; i < 3; ++i)
            sums[groupOf[v] * 3 + i] += normals[v * 3 + i];
    for (size_t v = 0; v < count; ++v) {
        const double *sum = &sums[groupOf[v] * 3];
        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        // Opposite normals such as (0, 0, 1) and (0, 0, -1) sum to nothing, and dividing by that
        // length would give no usable direction.
        if (length > 1e-6) {
            for (int i = 0; i < 3; ++i)
                shell[v * 3 + i] = float(sum[i] / length);
        } else {
            for (int i = 0; i < 3; ++i)
                shell[v * 3 + i] = normals[v * 3 + i];
        }
    }
    return shell;
}

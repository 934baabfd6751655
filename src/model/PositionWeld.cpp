#include "model/PositionWeld.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

struct PositionKey
{
    std::uint32_t bits[3];
    bool operator==(const PositionKey &other) const
    {
        return bits[0] == other.bits[0] && bits[1] == other.bits[1] && bits[2] == other.bits[2];
    }
};

struct PositionHash
{
    size_t operator()(const PositionKey &key) const
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint32_t b : key.bits)
            h = (h ^ b) * 0x100000001B3ull + (h >> 29);
        return size_t(h ^ (h >> 32));
    }
};

PositionKey keyOf(const float *p)
{
    PositionKey key;
    for (int i = 0; i < 3; ++i) {
        const float value = p[i] == 0.0f ? 0.0f : p[i]; // -0 is +0
        std::memcpy(&key.bits[i], &value, sizeof(float));
    }
    return key;
}

} // namespace

std::vector<float> PositionWeld::shellNormals(const std::vector<float> &positions,
                                              const std::vector<float> &normals)
{
    const size_t count = positions.size() / 3;
    std::vector<float> shell(count * 3, 0.0f);
    if (normals.size() < count * 3)
        return shell;
    std::unordered_map<PositionKey, std::uint32_t, PositionHash> groups;
    groups.reserve(count);
    std::vector<std::uint32_t> groupOf(count);
    std::vector<double> sums;
    sums.reserve(count * 3);
    for (size_t v = 0; v < count; ++v) {
        const auto inserted = groups.emplace(keyOf(&positions[v * 3]), std::uint32_t(sums.size() / 3));
        if (inserted.second)
            sums.insert(sums.end(), {0.0, 0.0, 0.0});
        const std::uint32_t group = inserted.first->second;
        groupOf[v] = group;
        for (int i = 0; i < 3; ++i)
            sums[group * 3 + i] += normals[v * 3 + i];
    }
    for (size_t v = 0; v < count; ++v) {
        const double *sum = &sums[groupOf[v] * 3];
        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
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

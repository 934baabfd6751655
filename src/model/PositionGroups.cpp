/*
 * Numbers the distinct positions of a mesh in one pass: each vertex's position becomes a key of
 * raw bits, which is hashed to a slot and either founds a group there or joins the one it finds.
 */
#include "model/PositionGroups.h"

#include <array>
#include <cstring>

namespace {

using Key = std::array<std::uint32_t, 3>;

Key keyOf(const float *position)
{
    Key key;
    for (int axis = 0; axis < 3; ++axis) {
        // -0 equals 0 but has other bits, so both are made +0 before the bits are compared.
        const float value = position[axis] == 0.0f ? 0.0f : position[axis];
        std::memcpy(&key[std::size_t(axis)], &value, sizeof value);
    }
    return key;
}

std::uint64_t hashOf(const Key &key)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (const std::uint32_t bits : key)
        hash = (hash ^ bits) * 0x100000001B3ull;
    return hash ^ (hash >> 29);
}

// At most half full, so that probes stay short.
std::size_t capacityFor(std::size_t vertices)
{
    // Kept a power of two, so that capacity - 1 works as a mask: 20 vertices need 40 slots and get
    // 64.
    std::size_t capacity = 16;
    while (capacity < 2 * vertices)
        capacity *= 2;
    return capacity;
}

} // namespace

PositionGroups::PositionGroups(const std::vector<float> &positions) : groupOf(positions.size() / 3)
{
    constexpr std::uint32_t empty = ~std::uint32_t(0);
    const std::size_t vertices = groupOf.size();
    const std::size_t mask = capacityFor(vertices) - 1;
    // Each slot holds the first vertex of its group.
    std::vector<std::uint32_t> table(mask + 1, empty);
    for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
        const Key key = keyOf(&positions[3 * vertex]);
        std::size_t slot = hashOf(key) & mask;
        // Steps past slots held by other positions; it ends because at least half the table stays
        // empty.
        while (table[slot] != empty && keyOf(&positions[3 * table[slot]]) != key)
            slot = (slot + 1) & mask;
        if (table[slot] == empty) {
            table[slot] = std::uint32_t(vertex);
            groupOf[vertex] = groups++;
        } else {
            // The slot's vertex came earlier, so its group is already set: positions A, B, A get
            // 0, 1, 0.
            groupOf[vertex] = groupOf[table[slot]];
        }
    }
}

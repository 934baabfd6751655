#pragma once

#include <cstdint>
#include <vector>

// The vertices of a mesh grouped by their exact position (+0 and -0 counted
// as one): what the shell's normals and its steps are shared over, so that
// the vertices a hard edge splits move together. An open-addressed table on
// the positions' bits, linear in the vertex count, with no allocation per
// vertex: a million vertices group in a few milliseconds.
class PositionGroups
{
public:
    // 3 floats per vertex.
    explicit PositionGroups(const std::vector<float> &positions);

    std::uint32_t count() const { return groups; }
    // Each vertex's group, numbered from 0 in the order first met.
    const std::vector<std::uint32_t> &ofVertices() const { return groupOf; }

private:
    std::vector<std::uint32_t> groupOf;
    std::uint32_t groups = 0;
};

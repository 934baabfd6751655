#pragma once

#include <vector>

// The shell's normals: per vertex, the normalised sum of the normals of all
// the mesh's vertices at exactly the same position. A hard edge keeps its
// split normals for lighting, while the shell, extruded along these, stays
// closed: a flat cube's corner moves out along its diagonal.
//
// Exact equality (PositionGroups), as the shell needs only the vertices that
// coincide to move together.
class PositionWeld
{
public:
    // 3 floats per vertex in, 3 out. Where the normals at a position cancel
    // out (a sheet's two sides), each vertex keeps its own normal.
    static std::vector<float> shellNormals(const std::vector<float> &positions,
                                           const std::vector<float> &normals);
};

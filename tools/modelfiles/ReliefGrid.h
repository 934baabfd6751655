#pragma once

#include "MeshBuffers.h"

// A square patch of ground, 20 m a side, with gentle hills: a grid of quads
// split into the number of triangles asked for, with smooth normals.
class ReliefGrid
{
public:
    // `triangles` is even; the grid's sides are the divisor pair of
    // triangles / 2 closest to square.
    static MeshBuffers mesh(int triangles);
};

#pragma once

#include "MeshBuffers.h"

#include <QVector3D>
#include <vector>

// A thousand cubes, half a metre each, on a 10 x 10 x 10 lattice a metre
// apart: 12,000 triangles in all, split into as many objects as asked for,
// so that files of 1 to 1,000 objects draw the same pixels.
class CubeLattice
{
public:
    static constexpr int cubes = 1000;

    struct Object
    {
        // The object's centre, where its node stands; the mesh is about it.
        QVector3D centre;
        MeshBuffers mesh;
    };

    // `count` divides 1,000; object k holds the cubes k * n to k * n + n - 1
    // of the lattice's order, n = 1,000 / count.
    static std::vector<Object> objects(int count);
};

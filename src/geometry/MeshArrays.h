#pragma once

#include <QVector>

// A mesh expanded on the CPU, ready to upload: 3 position floats, 3 normal
// floats and 2 texture-coordinate floats per triangle corner.
struct MeshArrays
{
    int vertexCount = 0;
    QVector<float> positions;
    QVector<float> normals;
    QVector<float> texCoords;
};

#pragma once

#include <QOpenGLBuffer>

// A loaded mesh on the GPU: one entry per triangle corner in drawing order,
// no index buffer. Copies share the GPU buffers.
struct MeshData
{
    int vertexCount = 0;
    QOpenGLBuffer positionBuffer;
    QOpenGLBuffer normalBuffer;
    QOpenGLBuffer texCoordBuffer;
};

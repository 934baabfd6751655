#pragma once

#include <QOpenGLBuffer>
#include <QVector3D>

// A loaded mesh on the GPU: one entry per triangle corner in drawing order,
// no index buffer. Copies share the GPU buffers.
struct MeshData
{
    int vertexCount = 0;
    QOpenGLBuffer positionBuffer;
    QOpenGLBuffer normalBuffer;
    QOpenGLBuffer texCoordBuffer;
    // The box round every position, in model space.
    QVector3D minimum;
    QVector3D maximum;
};

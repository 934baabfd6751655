#pragma once

#include "geometry/MeshData.h"

#include <QOpenGLBuffer>

// One triangle that covers the whole of clip space, for every pass that
// shades the whole screen: a quad's two triangles would shade the pixels
// along their shared diagonal twice. Its corners are three floats each, z
// being 0, so that a mesh's programs can draw it as well as the screen
// passes' own.
class ScreenTriangle
{
public:
    static constexpr int vertexCount = 3;

    // Need the context current.
    void create();
    void destroy();

    QOpenGLBuffer &corners() { return buffer; }
    // The triangle as a mesh whose normals are its corners, unused by the
    // flat programs that draw it.
    MeshData mesh() const;

private:
    QOpenGLBuffer buffer{QOpenGLBuffer::VertexBuffer};
};

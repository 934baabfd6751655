/*
 * Uploads three fixed corners once and hands that one buffer out as both the positions and the
 * normals of a mesh.
 */
#include "render/ScreenTriangle.h"

namespace {

// The long edge from (3, -1) to (-1, 3) passes through (1, 1), so the clip square's far corner is
// just covered.
constexpr float cornerPositions[] = {-1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f};

} // namespace

void ScreenTriangle::create()
{
    buffer.create();
    buffer.bind();
    buffer.allocate(cornerPositions, sizeof(cornerPositions));
    buffer.release();
}

void ScreenTriangle::destroy()
{
    buffer.destroy();
}

MeshData ScreenTriangle::mesh() const
{
    MeshData mesh;
    mesh.vertexCount = vertexCount;
    mesh.positionBuffer = buffer;
    mesh.normalBuffer = buffer;
    return mesh;
}

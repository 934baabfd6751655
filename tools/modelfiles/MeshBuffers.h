#pragma once

#include <QtGlobal>
#include <vector>

// One triangle mesh as glTF stores it: 3 floats of position and 3 of normal
// per vertex, 2 of texture coordinates where it has them, three indices per
// triangle.
struct MeshBuffers
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    std::vector<quint32> indices;
};

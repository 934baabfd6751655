// Feeds arbitrary bytes to the COLLADA reader's GL-free step and checks that
// what comes out is a whole number of triangles with matching arrays.
#include "geometry/ColladaLoader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray document =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const MeshArrays mesh = ColladaLoader::expand(document);
    if (mesh.vertexCount % 3 != 0 || mesh.positions.size() != 3 * mesh.vertexCount ||
        mesh.normals.size() != 3 * mesh.vertexCount ||
        mesh.texCoords.size() != 2 * mesh.vertexCount)
        std::abort();
    return 0;
}

// Feeds arbitrary bytes to the import's stream reader, whole and in pieces,
// and checks that a model it accepts keeps every promise the reader makes.
#include "model/ModelStreamReader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const ModelData &model)
{
    for (const ModelData::Mesh &mesh : model.meshes) {
        const std::size_t vertices = mesh.positions.size() / 3;
        if (mesh.positions.size() != 3 * vertices || mesh.normals.size() != 3 * vertices ||
            mesh.shellNormals.size() != 3 * vertices ||
            (!mesh.texCoords.empty() && mesh.texCoords.size() != 2 * vertices) ||
            (!mesh.colors.empty() && mesh.colors.size() != 4 * vertices) ||
            mesh.indices.size() % 3 != 0 || mesh.material >= int(model.materials.size()))
            std::abort();
        for (const quint32 index : mesh.indices)
            if (index >= vertices)
                std::abort();
    }
    for (const ModelData::Material &material : model.materials)
        if (material.image >= int(model.images.size()))
            std::abort();
}

ModelStreamReader::Outcome readInPieces(const std::uint8_t *data, std::size_t size,
                                        std::size_t piece)
{
    ModelStreamReader reader;
    for (std::size_t at = 0; at < size; at += piece)
        reader.feed(reinterpret_cast<const char *>(data) + at, qint64(std::min(piece, size - at)));
    reader.endOfInput();
    if (reader.outcome() == ModelStreamReader::Outcome::Model)
        check(*reader.takeModel());
    if (reader.outcome() != ModelStreamReader::Outcome::Model && reader.problem().isEmpty())
        std::abort();
    return reader.outcome();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // However the bytes arrive, the answer is the same.
    if (readInPieces(data, size, std::max<std::size_t>(size, 1)) != readInPieces(data, size, 3))
        std::abort();
    return 0;
}

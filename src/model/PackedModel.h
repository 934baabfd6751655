#pragma once

#include "model/ModelData.h"

#include <QVector3D>
#include <vector>

// A model's meshes packed for drawing in a handful of calls: every vertex in
// world space in one interleaved array, with the number of the object it
// belongs to, and every triangle in one array of 32-bit indices into it.
// Objects of one material lie next to each other, so that each material's
// objects are one range of indices, which the selected object splits. Needs
// no OpenGL; the model must have passed ModelCheck.
class PackedModel
{
public:
    // Per vertex: position 3, normal 3, texture coordinates 2, colour 4,
    // shell step 3 (the shell normal, as long as a step that moves every
    // face at its position one unit out), object number 1.
    static constexpr int positionOffset = 0;
    static constexpr int normalOffset = 3;
    static constexpr int texCoordOffset = 6;
    static constexpr int colorOffset = 8;
    static constexpr int shellNormalOffset = 12;
    static constexpr int objectOffset = 15;
    static constexpr int floatsPerVertex = 16;

    // Indices to draw with one material; -1 is the default material.
    struct Range
    {
        quint32 first = 0;
        quint32 count = 0;
        int material = -1;
    };

    struct Object
    {
        Range indices;
        // The box round its vertices, in world space.
        QVector3D minimum;
        QVector3D maximum;
    };

    explicit PackedModel(const ModelData &model);

    const std::vector<float> &vertices() const { return vertexData; }
    const std::vector<quint32> &indices() const { return indexData; }
    // In the file's order.
    const std::vector<Object> &objects() const { return objectList; }
    // One range per material that some object uses, in the indices' order.
    const std::vector<Range> &materialRanges() const { return materials; }
    // The ranges that draw every object but `selected`.
    static std::vector<Range> rangesWithout(const std::vector<Range> &materialRanges,
                                            const Range &selected);

private:
    void append(const ModelData::Mesh &mesh, int number);

    std::vector<float> vertexData;
    std::vector<quint32> indexData;
    std::vector<Object> objectList;
    std::vector<Range> materials;
};

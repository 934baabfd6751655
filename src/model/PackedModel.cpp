#include "model/PackedModel.h"

#include "model/PositionGroups.h"

#include <QMatrix3x3>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

QVector3D direction(const QMatrix3x3 &normalMatrix, const float *vector)
{
    QVector3D turned;
    for (int row = 0; row < 3; ++row)
        turned[row] = normalMatrix(row, 0) * vector[0] + normalMatrix(row, 1) * vector[1] +
                      normalMatrix(row, 2) * vector[2];
    return turned.normalized();
}

// A shell normal at a hard corner points between the faces that meet there,
// so that a unit step along it moves each face less than a unit out. Every
// vertex at one position gets the same longer step, the one that moves the
// face it leans furthest from a whole unit, so that the shell stays closed
// and stands as far out from flat faces as from smooth ones. Spikes are cut
// at four units, where faces meet at needle angles.
constexpr float longestShellStep = 4.0f;

// Per vertex, the length of its shell step.
std::vector<float> shellSteps(const ModelData::Mesh &mesh)
{
    const std::size_t vertices = mesh.positions.size() / 3;
    const PositionGroups groups(mesh.positions);
    const std::vector<std::uint32_t> &groupOf = groups.ofVertices();
    std::vector<float> leastLean(groups.count(), 1.0f);
    std::vector<float> lean(vertices);
    for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
        const QVector3D normal(mesh.normals[3 * vertex], mesh.normals[3 * vertex + 1],
                               mesh.normals[3 * vertex + 2]);
        const QVector3D shell(mesh.shellNormals[3 * vertex], mesh.shellNormals[3 * vertex + 1],
                              mesh.shellNormals[3 * vertex + 2]);
        float &least = leastLean[groupOf[vertex]];
        least = qMin(least, QVector3D::dotProduct(normal.normalized(), shell.normalized()));
    }
    for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
        const float least = leastLean[groupOf[vertex]];
        lean[vertex] = least > 1.0f / longestShellStep ? 1.0f / least : longestShellStep;
    }
    return lean;
}

void put(float *at, const QVector3D &vector)
{
    at[0] = vector.x();
    at[1] = vector.y();
    at[2] = vector.z();
}

} // namespace

PackedModel::PackedModel(const ModelData &model) : objectList(model.meshes.size())
{
    std::size_t vertexCount = 0, indexCount = 0;
    for (const ModelData::Mesh &mesh : model.meshes) {
        vertexCount += mesh.positions.size() / 3;
        indexCount += mesh.indices.size();
    }
    vertexData.reserve(vertexCount * floatsPerVertex);
    indexData.reserve(indexCount);
    // Stable, so that within a material the objects keep the file's order.
    std::vector<int> order(model.meshes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return model.meshes[std::size_t(a)].material < model.meshes[std::size_t(b)].material;
    });
    for (const int number : order) {
        const int material = model.meshes[std::size_t(number)].material;
        if (materials.empty() || materials.back().material != material)
            materials.push_back({quint32(indexData.size()), 0, material});
        append(model.meshes[std::size_t(number)], number);
        materials.back().count = quint32(indexData.size()) - materials.back().first;
    }
}

void PackedModel::append(const ModelData::Mesh &mesh, int number)
{
    const quint32 base = quint32(vertexData.size() / floatsPerVertex);
    const std::size_t vertices = mesh.positions.size() / 3;
    const QMatrix3x3 normalMatrix = mesh.transform.normalMatrix();
    const std::vector<float> steps = shellSteps(mesh);
    Object &object = objectList[std::size_t(number)];
    object.minimum = QVector3D(1.0f, 1.0f, 1.0f) * std::numeric_limits<float>::max();
    object.maximum = -object.minimum;
    for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
        float packed[floatsPerVertex] = {};
        const QVector3D world =
            mesh.transform.map(QVector3D(mesh.positions[3 * vertex], mesh.positions[3 * vertex + 1],
                                         mesh.positions[3 * vertex + 2]));
        put(packed + positionOffset, world);
        put(packed + normalOffset, direction(normalMatrix, &mesh.normals[3 * vertex]));
        if (!mesh.texCoords.empty()) {
            packed[texCoordOffset] = mesh.texCoords[2 * vertex];
            packed[texCoordOffset + 1] = mesh.texCoords[2 * vertex + 1];
        }
        for (int channel = 0; channel < 4; ++channel)
            packed[colorOffset + channel] =
                mesh.colors.empty() ? 1.0f : mesh.colors[4 * vertex + std::size_t(channel)];
        put(packed + shellNormalOffset,
            direction(normalMatrix, &mesh.shellNormals[3 * vertex]) * steps[vertex]);
        // Exact: a float holds every whole number up to 2^24.
        packed[objectOffset] = float(number);
        vertexData.insert(vertexData.end(), packed, packed + floatsPerVertex);
        for (int axis = 0; axis < 3; ++axis) {
            object.minimum[axis] = qMin(object.minimum[axis], world[axis]);
            object.maximum[axis] = qMax(object.maximum[axis], world[axis]);
        }
    }
    object.indices = {quint32(indexData.size()), quint32(mesh.indices.size()), mesh.material};
    for (const quint32 index : mesh.indices)
        indexData.push_back(base + index);
}

std::vector<PackedModel::Range> PackedModel::rangesWithout(const std::vector<Range> &materialRanges,
                                                           const Range &selected)
{
    std::vector<Range> ranges;
    const quint32 selectedEnd = selected.first + selected.count;
    for (const Range &range : materialRanges) {
        const quint32 end = range.first + range.count;
        if (selected.first < range.first || selectedEnd > end) {
            ranges.push_back(range);
            continue;
        }
        if (selected.first > range.first)
            ranges.push_back({range.first, selected.first - range.first, range.material});
        if (selectedEnd < end)
            ranges.push_back({selectedEnd, end - selectedEnd, range.material});
    }
    return ranges;
}

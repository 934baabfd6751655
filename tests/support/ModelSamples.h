#pragma once

#include "geometry/MeshArrays.h"
#include "model/ModelData.h"

#include <QImage>
#include <QVector3D>
#include <QVector4D>
#include <array>
#include <memory>

// Models built in the tests' own code, as the import process would hand
// them over: boxes with split normals (a vertex per face corner, as a file
// with hard edges has them), flat cards, grids of boxes.
namespace samples {

// The normal averaged over every vertex at one position: a box's corners
// push out diagonally.
inline std::vector<float> averagedNormals(const ModelData::Mesh &mesh)
{
    std::vector<float> averaged(mesh.normals.size(), 0.0f);
    const std::size_t vertices = mesh.positions.size() / 3;
    for (std::size_t a = 0; a < vertices; ++a) {
        QVector3D sum;
        for (std::size_t b = 0; b < vertices; ++b)
            if (mesh.positions[3 * a] == mesh.positions[3 * b] &&
                mesh.positions[3 * a + 1] == mesh.positions[3 * b + 1] &&
                mesh.positions[3 * a + 2] == mesh.positions[3 * b + 2])
                sum += QVector3D(mesh.normals[3 * b], mesh.normals[3 * b + 1],
                                 mesh.normals[3 * b + 2]);
        const QVector3D unit = sum.normalized();
        for (int axis = 0; axis < 3; ++axis)
            averaged[3 * a + std::size_t(axis)] = unit[axis];
    }
    return averaged;
}

inline void addQuad(ModelData::Mesh &mesh, const std::array<QVector3D, 4> &corners,
                    const QVector3D &normal)
{
    const quint32 base = quint32(mesh.positions.size() / 3);
    static const float texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int axis = 0; axis < 3; ++axis) {
            mesh.positions.push_back(corners[std::size_t(corner)][axis]);
            mesh.normals.push_back(normal[axis]);
        }
        mesh.texCoords.push_back(texCoords[corner][0]);
        mesh.texCoords.push_back(texCoords[corner][1]);
    }
    for (const quint32 index : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + index);
}

inline void finish(ModelData::Mesh &mesh)
{
    mesh.shellNormals = averagedNormals(mesh);
    mesh.minimum = QVector3D(1e30f, 1e30f, 1e30f);
    mesh.maximum = -mesh.minimum;
    for (std::size_t at = 0; at < mesh.positions.size(); at += 3)
        for (int axis = 0; axis < 3; ++axis) {
            mesh.minimum[axis] = qMin(mesh.minimum[axis], mesh.positions[at + std::size_t(axis)]);
            mesh.maximum[axis] = qMax(mesh.maximum[axis], mesh.positions[at + std::size_t(axis)]);
        }
}

// A box from `low` to `high`: 6 faces of 4 vertices each, 12 triangles.
inline ModelData::Mesh box(const QVector3D &low, const QVector3D &high,
                           const QString &name = QString())
{
    ModelData::Mesh mesh;
    mesh.name = name;
    const auto corner = [&](int x, int y, int z) {
        return QVector3D(x ? high.x() : low.x(), y ? high.y() : low.y(), z ? high.z() : low.z());
    };
    // Counter-clockwise seen from outside.
    addQuad(mesh, {corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1)}, {0, 0, 1});
    addQuad(mesh, {corner(1, 0, 0), corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0)}, {0, 0, -1});
    addQuad(mesh, {corner(1, 0, 1), corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1)}, {1, 0, 0});
    addQuad(mesh, {corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1), corner(0, 1, 0)}, {-1, 0, 0});
    addQuad(mesh, {corner(0, 1, 1), corner(1, 1, 1), corner(1, 1, 0), corner(0, 1, 0)}, {0, 1, 0});
    addQuad(mesh, {corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)}, {0, -1, 0});
    finish(mesh);
    return mesh;
}

// A card in the plane z = `z` facing +z, texture coordinates 0 to 1 with
// t = 1 along its top edge.
inline ModelData::Mesh card(const QVector3D &low, const QVector3D &high, const QString &name = {})
{
    ModelData::Mesh mesh;
    mesh.name = name;
    addQuad(mesh,
            {QVector3D(low.x(), low.y(), low.z()), QVector3D(high.x(), low.y(), low.z()),
             QVector3D(high.x(), high.y(), low.z()), QVector3D(low.x(), high.y(), low.z())},
            {0, 0, 1});
    finish(mesh);
    return mesh;
}

inline void setBounds(ModelData &model)
{
    for (const ModelData::Mesh &mesh : model.meshes) {
        if (&mesh == &model.meshes.front()) {
            model.minimum = mesh.minimum;
            model.maximum = mesh.maximum;
        }
        for (int axis = 0; axis < 3; ++axis) {
            model.minimum[axis] = qMin(model.minimum[axis], mesh.minimum[axis]);
            model.maximum[axis] = qMax(model.maximum[axis], mesh.maximum[axis]);
        }
    }
}

inline std::shared_ptr<ModelData> of(std::vector<ModelData::Mesh> meshes)
{
    auto model = std::make_shared<ModelData>();
    model->meshes = std::move(meshes);
    setBounds(*model);
    return model;
}

// `columns` by `rows` unit cubes standing in the plane z = 0, `spacing`
// apart, numbered row by row from the bottom left.
inline std::shared_ptr<ModelData> grid(int columns, int rows, float spacing)
{
    std::vector<ModelData::Mesh> meshes;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QVector3D low(column * spacing, row * spacing, 0.0f);
            meshes.push_back(box(low, low + QVector3D(1, 1, 1)));
        }
    return of(std::move(meshes));
}

// A mesh's triangles, one vertex per corner, as the tests' projections take them.
inline MeshArrays expanded(const ModelData::Mesh &mesh)
{
    MeshArrays arrays;
    for (const quint32 index : mesh.indices) {
        for (int axis = 0; axis < 3; ++axis)
            arrays.positions << mesh.positions[3 * index + quint32(axis)];
        ++arrays.vertexCount;
    }
    return arrays;
}

} // namespace samples

/*
 * Samples a smooth height function on a regular grid and joins the samples into triangles. mesh()
 * turns the triangle count into quads and picks columns and rows; addVertices() then lays the
 * vertices out row by row, an order that addQuads() relies on when it computes indices.
 */
#include "ReliefGrid.h"

#include <QVector3D>
#include <cmath>

namespace {

constexpr float side = 20.0f;

float height(float x, float z)
{
    return 0.4f * std::sin(0.7f * x) * std::cos(0.5f * z) + 0.1f * std::sin(2.3f * x + 1.7f * z);
}

// The upward normal of the height field, from its partial derivatives.
QVector3D normal(float x, float z)
{
    // These factors are products of those in height(), such as 0.4 * 0.7 = 0.28 and 0.1 * 2.3 =
    // 0.23, so a change there must be made here too, or the shading no longer fits the shape.
    const float dx =
        0.28f * std::cos(0.7f * x) * std::cos(0.5f * z) + 0.23f * std::cos(2.3f * x + 1.7f * z);
    const float dz =
        -0.2f * std::sin(0.7f * x) * std::sin(0.5f * z) + 0.17f * std::cos(2.3f * x + 1.7f * z);
    return QVector3D(-dx, 1.0f, -dz).normalized();
}

// The columns: the largest divisor of `quads` not above its square root.
int columnsFor(int quads)
{
    // For 5000 quads the search starts at 70 and stops at 50, giving 100 rows. It ends at 1 at the
    // latest, but needs at least one quad, as 0 would divide by zero.
    int columns = int(std::sqrt(double(quads)));
    while (quads % columns)
        --columns;
    return columns;
}

void addVertices(MeshBuffers &mesh, int columns, int rows)
{
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            const float x = side * (float(column) / float(columns) - 0.5f);
            const float z = side * (float(row) / float(rows) - 0.5f);
            const QVector3D n = normal(x, z);
            mesh.positions.insert(mesh.positions.end(), {x, height(x, z), z});
            mesh.normals.insert(mesh.normals.end(), {n.x(), n.y(), n.z()});
        }
}

// Counter-clockwise seen from above.
void addQuads(MeshBuffers &mesh, int columns, int rows)
{
    const quint32 stride = quint32(columns + 1);
    for (quint32 row = 0; row < quint32(rows); ++row)
        for (quint32 column = 0; column < quint32(columns); ++column) {
            // With 50 columns the stride is 51, so row 2, column 3 has corner 105 and gives the
            // triangles 105, 156, 106 and 106, 156, 157.
            const quint32 corner = row * stride + column;
            mesh.indices.insert(mesh.indices.end(),
                                {corner, corner + stride, corner + 1, corner + 1, corner + stride,
                                 corner + stride + 1});
        }
}

} // namespace

MeshBuffers ReliefGrid::mesh(int triangles)
{
    const int quads = triangles / 2;
    const int columns = columnsFor(quads);
    const int rows = quads / columns;
    MeshBuffers mesh;
    const std::size_t vertices = std::size_t(columns + 1) * std::size_t(rows + 1);
    mesh.positions.reserve(vertices * 3);
    mesh.normals.reserve(vertices * 3);
    mesh.indices.reserve(std::size_t(quads) * 6);
    addVertices(mesh, columns, rows);
    addQuads(mesh, columns, rows);
    return mesh;
}

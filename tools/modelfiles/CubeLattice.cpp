/*
 * Builds the lattice's cubes and shares them out among a chosen number of objects. objects() gives
 * each object a run of consecutive cube numbers, which latticePoint() turns into positions. It
 * averages those positions into the object's centre, then has addCube() append each cube relative
 * to it. Centre plus mesh therefore gives the same place for a cube however the lattice is split.
 */
#include "CubeLattice.h"

#include <array>
#include <utility>

namespace {

constexpr int perSide = 10;
constexpr float spacing = 1.0f;
constexpr float halfEdge = 0.25f;

// The cube number's hundreds digit sets x, its tens y and its units z. Cube 237 lies at (2 - 4.5,
// 3, 7 - 4.5) = (-2.5, 3, 2.5): x and z are centred on the origin, y starts at 0.
QVector3D latticePoint(int cube)
{
    const float offset = spacing * (perSide - 1) / 2.0f;
    return QVector3D(float(cube / (perSide * perSide)) * spacing - offset,
                     float(cube / perSide % perSide) * spacing,
                     float(cube % perSide) * spacing - offset);
}

// Four vertices per face, so that each face keeps its own flat normal.
void addCube(MeshBuffers &mesh, const QVector3D &centre)
{
    static const std::array<QVector3D, 6> normals = {QVector3D(1, 0, 0), QVector3D(-1, 0, 0),
                                                     QVector3D(0, 1, 0), QVector3D(0, -1, 0),
                                                     QVector3D(0, 0, 1), QVector3D(0, 0, -1)};
    for (const QVector3D &n : normals) {
        // Two axes along the face with side x across = n, so that the corners
        // run counter-clockwise seen from outside.
        const QVector3D side(n.y(), n.z(), n.x());
        const QVector3D across = QVector3D::crossProduct(n, side);
        // Taken before the face's corners are appended, so it is the number of the first of them
        // within this object's own mesh.
        const quint32 first = quint32(mesh.positions.size() / 3);
        for (const auto &[a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            const QVector3D p = centre + halfEdge * (n + float(a) * side + float(b) * across);
            mesh.positions.insert(mesh.positions.end(), {p.x(), p.y(), p.z()});
            mesh.normals.insert(mesh.normals.end(), {n.x(), n.y(), n.z()});
        }
        mesh.indices.insert(mesh.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

} // namespace

std::vector<CubeLattice::Object> CubeLattice::objects(int count)
{
    // With 10 objects each gets 100 cubes: object 3 holds cubes 300 to 399, centred on (-1.5, 4.5,
    // 0). A count that does not divide evenly would leave the last cubes out.
    const int perObject = cubes / count;
    std::vector<Object> result(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        Object &object = result[std::size_t(k)];
        QVector3D sum;
        for (int cube = k * perObject; cube < (k + 1) * perObject; ++cube)
            sum += latticePoint(cube);
        object.centre = sum / float(perObject);
        for (int cube = k * perObject; cube < (k + 1) * perObject; ++cube)
            addCube(object.mesh, latticePoint(cube) - object.centre);
    }
    return result;
}

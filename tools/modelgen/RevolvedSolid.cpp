#include "RevolvedSolid.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

RevolvedSolid::RevolvedSolid(const QVector<Ring> &profile, int segments, float turn)
    : profile(profile), segments(segments), turn(turn)
{
}

void RevolvedSolid::addTo(Mesh &mesh, const QVector2D &texCoord, float offset) const
{
    const QVector<QVector3D> positions = points();
    const QVector<std::array<int, 3>> faces = triangles();
    const QVector<QVector3D> normals = averagedNormals(positions, faces);
    const int first = mesh.positions().size();
    for (int i = 0; i < positions.size(); ++i)
        mesh.addSmoothVertex(positions.at(i) + offset * normals.at(i), normals.at(i));
    const int texture = mesh.addTexCoord(texCoord);
    for (const std::array<int, 3> &face : faces) {
        Mesh::Triangle triangle;
        for (int corner = 0; corner < 3; ++corner)
            triangle[corner] = {first + face[corner], first + face[corner], texture};
        mesh.addTriangle(triangle);
    }
}

QVector3D RevolvedSolid::ringPoint(const Ring &ring, int segment) const
{
    const float angle = turn + 2.0f * float(M_PI) * float(segment) / float(segments);
    const float radius = segment % 2 == 1 ? ring.radius * (1.0f - ring.notch) : ring.radius;
    return QVector3D(radius * std::cos(angle), ring.height, radius * std::sin(angle));
}

// The two poles are single points; the rings in between have one point per
// segment.
int RevolvedSolid::index(int ring, int segment) const
{
    if (ring == 0)
        return 0;
    if (ring == profile.size() - 1)
        return 1 + (profile.size() - 2) * segments;
    return 1 + (ring - 1) * segments + segment % segments;
}

QVector<QVector3D> RevolvedSolid::points() const
{
    QVector<QVector3D> result{QVector3D(0.0f, profile.first().height, 0.0f)};
    for (int ring = 1; ring + 1 < profile.size(); ++ring)
        for (int segment = 0; segment < segments; ++segment)
            result.append(ringPoint(profile.at(ring), segment));
    result.append(QVector3D(0.0f, profile.last().height, 0.0f));
    return result;
}

// Each band between two rings is a strip of quads a-b over c-d; the poles'
// bands collapse to fans. Going down the profile and round the axis this
// winding faces outwards.
QVector<std::array<int, 3>> RevolvedSolid::triangles() const
{
    QVector<std::array<int, 3>> result;
    for (int ring = 0; ring + 1 < profile.size(); ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const int a = index(ring, segment);
            const int b = index(ring, segment + 1);
            const int c = index(ring + 1, segment);
            const int d = index(ring + 1, segment + 1);
            if (ring > 0)
                result.append({a, b, d});
            if (ring + 2 < profile.size())
                result.append({a, d, c});
        }
    }
    return result;
}

// Each face counts with its angle at the position, so that at a rim the
// faces above and below weigh the same however large they are, and the
// normal splits the edge evenly.
QVector<QVector3D>
RevolvedSolid::averagedNormals(const QVector<QVector3D> &points,
                               const QVector<std::array<int, 3>> &triangles) const
{
    QVector<QVector3D> sums(points.size());
    for (const std::array<int, 3> &face : triangles) {
        const QVector3D normal =
            QVector3D::normal(points.at(face[0]), points.at(face[1]), points.at(face[2]));
        for (int corner = 0; corner < 3; ++corner) {
            const QVector3D &at = points.at(face[corner]);
            const QVector3D toNext = (points.at(face[(corner + 1) % 3]) - at).normalized();
            const QVector3D toPrevious = (points.at(face[(corner + 2) % 3]) - at).normalized();
            const float cosine = std::clamp(QVector3D::dotProduct(toNext, toPrevious), -1.0f, 1.0f);
            sums[face[corner]] += std::acos(cosine) * normal;
        }
    }
    for (QVector3D &sum : sums)
        sum.normalize();
    return sums;
}

/*
 * Represents a solid as a convex outline in the (z, y) plane swept along x, and turns it into
 * flat-shaded triangles. The constructor brings the outline into counter-clockwise order, and
 * growing it depends on that order to tell outside from inside. Meshing instead orients each face
 * by the solid's centre, which works only for convex outlines.
 */
#include "Prism.h"

#include <algorithm>
#include <cmath>

namespace {

// Positive when the path o, a, b turns left, zero when the three points are collinear.
double cross(const QPointF &o, const QPointF &a, const QPointF &b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double signedArea(const QVector<QPointF> &polygon)
{
    double twiceArea = 0.0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at((i + 1) % polygon.size());
        // The shoelace sum, positive for counter-clockwise corners: the unit square from (0, 0)
        // adds 0 + 1 + 1 + 0 = 2, hence area 1.
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    return twiceArea / 2.0;
}

// Andrew's monotone chain; collinear points are dropped so that every corner
// of the result has two distinct edge normals.
QVector<QPointF> convexHull(QVector<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    QVector<QPointF> hull;
    // The first pass builds the lower chain from left to right, the second the upper chain over
    // the reversed points.
    for (int pass = 0; pass < 2; ++pass) {
        const int chainStart = hull.size();
        for (const QPointF &point : points) {
            // The limit keeps the second pass from removing corners of the first chain. Zero
            // counts as no turn, which also drops duplicate points.
            while (hull.size() >= chainStart + 2 &&
                   cross(hull.at(hull.size() - 2), hull.last(), point) <= 0.0)
                hull.removeLast();
            hull.append(point);
        }
        // The last point of each chain is the first of the other, so it is removed to avoid
        // storing it twice.
        hull.removeLast();
        std::reverse(points.begin(), points.end());
    }
    return hull;
}

QPointF outwardEdgeNormal(const QPointF &from, const QPointF &to)
{
    const QPointF direction = to - from;
    const double length = std::hypot(direction.x(), direction.y());
    // The direction turned clockwise: a bottom edge along (1, 0) gives (0, -1), which is outside
    // for a counter-clockwise outline. The two points must differ, or the length is zero.
    return QPointF(direction.y() / length, -direction.x() / length);
}

} // namespace

Prism::Prism(const QVector<QPointF> &section, float xMin, float xMax)
    : section(section), xMin(xMin), xMax(xMax)
{
    if (signedArea(this->section) < 0.0)
        std::reverse(this->section.begin(), this->section.end());
}

Prism Prism::box(const QVector3D &min, const QVector3D &max)
{
    return Prism({QPointF(min.z(), min.y()), QPointF(max.z(), min.y()), QPointF(max.z(), max.y()),
                  QPointF(min.z(), max.y())},
                 min.x(), max.x());
}

Prism Prism::hullOf(const QVector<Prism> &prisms)
{
    QVector<QPointF> points;
    // The list must hold at least one prism, as the first one seeds the range.
    float xMin = prisms.first().xMin;
    float xMax = prisms.first().xMax;
    for (const Prism &prism : prisms) {
        points += prism.section;
        xMin = std::min(xMin, prism.xMin);
        xMax = std::max(xMax, prism.xMax);
    }
    return Prism(convexHull(points), xMin, xMax);
}

Prism Prism::inflated(float margin) const
{
    QVector<QPointF> grown;
    const int count = section.size();
    for (int i = 0; i < count; ++i) {
        const QPointF &previous = section.at((i + count - 1) % count);
        const QPointF &point = section.at(i);
        const QPointF &next = section.at((i + 1) % count);
        const QPointF n1 = outwardEdgeNormal(previous, point);
        const QPointF n2 = outwardEdgeNormal(point, next);
        // The point at distance margin from both edge lines.
        const double scale = margin / (1.0 + QPointF::dotProduct(n1, n2));
        // The sum of the normals has a component of 1 + n1·n2 along each of them, so the division
        // leaves exactly margin. At a right angle the product is 0: with margin 0.1, the corner
        // (1, 0) between normals (0, -1) and (1, 0) moves to (1.1, -0.1).
        grown.append(point + (n1 + n2) * scale);
    }
    return Prism(grown, xMin - margin, xMax + margin);
}

void Prism::addTo(Mesh &mesh, const QVector2D &texCoord) const
{
    QVector<QVector3D> nearCap;
    QVector<QVector3D> farCap;
    for (const QPointF &point : section) {
        nearCap.append(corner(xMin, point));
        farCap.append(corner(xMax, point));
    }
    addFace(mesh, nearCap, texCoord);
    addFace(mesh, farCap, texCoord);
    const int count = section.size();
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        // One quad per outline edge joins the caps; a box ends up with 4 cap and 8 side triangles.
        addFace(mesh, {nearCap.at(i), nearCap.at(next), farCap.at(next), farCap.at(i)}, texCoord);
    }
}

QVector3D Prism::corner(float x, const QPointF &sectionPoint) const
{
    // Section points hold z in x() and y in y(), as box() packs them; this undoes the swap.
    return QVector3D(x, float(sectionPoint.y()), float(sectionPoint.x()));
}

QVector3D Prism::centre() const
{
    QPointF sum;
    for (const QPointF &point : section)
        sum += point;
    return corner((xMin + xMax) / 2.0f, sum / section.size());
}

// A fan over the convex face, turned so that it faces away from the centre.
void Prism::addFace(Mesh &mesh, const QVector<QVector3D> &face, const QVector2D &texCoord) const
{
    // The first three corners stand for the whole face, so they must not be collinear.
    const QVector3D faceNormal =
        QVector3D::crossProduct(face.at(1) - face.at(0), face.at(2) - face.at(0));
    const bool facesOut = QVector3D::dotProduct(faceNormal, face.at(0) - centre()) > 0.0f;
    // A quad yields the triangles 0, 1, 2 and 0, 2, 3; swapping the last two corners reverses the
    // winding, from which the mesh derives the normal.
    for (int i = 1; i + 1 < face.size(); ++i) {
        if (facesOut)
            mesh.addFlatTriangle(face.at(0), face.at(i), face.at(i + 1), texCoord);
        else
            mesh.addFlatTriangle(face.at(0), face.at(i + 1), face.at(i), texCoord);
    }
}

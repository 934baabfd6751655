/*
 * Reads the Collada models and their textures from the program's resources and checks the
 * properties the viewer's drawing depends on: file layout, size, shading, winding, closed
 * surfaces, outlines and texture colours. Most tests run once per model, with the names supplied
 * by a _data slot. A test loads what it needs for itself, so nothing is shared and the order of
 * tests does not matter; loading has to succeed before a model's lists are read. The helpers turn
 * corner indices into points and measure normals, enclosure and distance, which the tests then
 * hold against fixed limits.
 */
#include "ColladaMeshFile.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The name has no extension, so one row name can serve for both the model and its texture. The :/
// prefix means the resources built into the program.
QString modelPath(const QString &name)
{
    return QStringLiteral(":/Assets/Models/") + name + QStringLiteral(".dae");
}

QString texturePath(const QString &name)
{
    return QStringLiteral(":/Assets/Models/") + name + QStringLiteral(".png");
}

// The rows for tests that hold for all five models, outlines included. Tests with limits of their
// own or with fewer models list their rows themselves.
void addModelRows()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Ground", "House", "HouseOutline", "Tree", "TreeOutline"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Splits at single spaces and keeps empty pieces, so a doubled or trailing space gives an extra
// empty string: "3 3 " makes three pieces, not two.
QStringList arrayPieces(const QDomElement &element)
{
    return element.text().split(QLatin1Char(' '));
}

// The smallest box along the axes that holds a set of points.
struct Bounds
{
    QVector3D min;
    QVector3D max;
};

// Needs at least one point. Starting from the first point and not from zero keeps the origin out
// of a box that does not reach it.
Bounds boundsOf(const QVector<QVector3D> &points)
{
    Bounds bounds{points.first(), points.first()};
    for (const QVector3D &point : points) {
        for (int axis = 0; axis < 3; ++axis) {
            bounds.min[axis] = std::min(bounds.min[axis], point[axis]);
            bounds.max[axis] = std::max(bounds.max[axis], point[axis]);
        }
    }
    return bounds;
}

// Corners lie in one flat list, three to a triangle, and hold indices instead of points: corner 1
// of triangle 2 is entry 7, whose position index is then looked up. The arguments are not checked.
QVector3D cornerPosition(const ColladaMeshFile &model, int triangle, int corner)
{
    return model.positions().at(model.corners().at(triangle * 3 + corner).position);
}

// The unit vector that points to the side from which the corners run counter-clockwise. It comes
// from the order of the corners alone, not from the normals stored in the file. A triangle without
// area gives the null vector.
QVector3D windingNormal(const ColladaMeshFile &model, int triangle)
{
    return QVector3D::normal(cornerPosition(model, triangle, 0), cornerPosition(model, triangle, 1),
                             cornerPosition(model, triangle, 2));
}

// The solid angle of every triangle seen from the point, summed over the
// surface and divided by 4 pi: 1 inside a closed outward-wound shell, 0
// outside, the number of shells for a point inside several that overlap.
double windingNumber(const ColladaMeshFile &shell, const QVector3D &point)
{
    // Summed in double precision, because a surface adds up many small angles, some of them
    // negative.
    double total = 0.0;
    for (int triangle = 0; triangle < shell.triangleCount(); ++triangle) {
        double v[3][3];
        double length[3];
        for (int corner = 0; corner < 3; ++corner) {
            // The corner as seen from the point, which becomes the origin for the rest of the
            // step.
            const QVector3D d = cornerPosition(shell, triangle, corner) - point;
            for (int axis = 0; axis < 3; ++axis)
                v[corner][axis] = d[axis];
            length[corner] = std::sqrt(v[corner][0] * v[corner][0] + v[corner][1] * v[corner][1] +
                                       v[corner][2] * v[corner][2]);
        }
        auto dot = [&v](int a, int b) {
            return v[a][0] * v[b][0] + v[a][1] * v[b][1] + v[a][2] * v[b][2];
        };
        // Six times the signed volume of the tetrahedron between the point and the triangle. It is
        // positive when the triangle faces away from the point, so near and far walls cancel for a
        // point outside.
        const double triple = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) -
                              v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                              v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
        const double denominator = length[0] * length[1] * length[2] + dot(0, 1) * length[2] +
                                   dot(0, 2) * length[1] + dot(1, 2) * length[0];
        // The tangent of half the solid angle is triple over denominator. atan2 also gets angles
        // beyond half a sphere right, where the denominator is negative. Unit corners on the three
        // axes give atan2(1, 1), doubled a quarter of 4 pi halved: one eighth of the sphere.
        total += 2.0 * std::atan2(triple, denominator);
    }
    return total / (4.0 * M_PI);
}

// The 26 directions to the neighbours of a cell in a cube grid, and none.
QVector<QVector3D> probeDirections()
{
    // The three loops give 27 entries. Normalizing puts diagonal neighbours at the same distance
    // as straight ones, and (0, 0, 0) stays null, which stands for the vertex itself.
    QVector<QVector3D> directions;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                directions.append(QVector3D(x, y, z).normalized());
    return directions;
}

// The point of triangle abc nearest to p, by the region of the triangle's
// plane p projects into (Ericson, Real-Time Collision Detection, 5.1.5).
QVector3D nearestOnTriangle(const QVector3D &p, const QVector3D &a, const QVector3D &b,
                            const QVector3D &c)
{
    const QVector3D ab = b - a;
    const QVector3D ac = c - a;
    const QVector3D ap = p - a;
    // These products say how far p lies along each edge from a. The corner regions have to be
    // tested before the edge next to them, since the edge formulas take for granted that p is
    // beside the edge and not past its end.
    const float d1 = QVector3D::dotProduct(ab, ap);
    const float d2 = QVector3D::dotProduct(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const QVector3D bp = p - b;
    const float d3 = QVector3D::dotProduct(ab, bp);
    const float d4 = QVector3D::dotProduct(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    // The unscaled weight of c. It is zero or negative when p lies on or beyond the line through a
    // and b.
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab, so the quotient is the fraction of the way from a to b.
    // With a at the origin, b (2, 0, 0), c (0, 2, 0) and p (0.5, -1, 0), d1 is 1 and d3 is -3: a
    // quarter of the way, (0.5, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + d1 / (d1 - d3) * ab;
    const QVector3D cp = p - c;
    const float d5 = QVector3D::dotProduct(ab, cp);
    const float d6 = QVector3D::dotProduct(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    // The same for b and the edge ac, where d2 - d6 is the squared length of ac.
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + d2 / (d2 - d6) * ac;
    // The same for a and the edge bc. d4 - d3 measures from b towards c and d5 - d6 from c towards
    // b, so both must be at least zero for p to lie beside the edge.
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (d4 - d3) / ((d4 - d3) + (d5 - d6)) * (c - b);
    // Past all the corners and edges, p projects into the triangle. Dividing the weights by their
    // sum makes them add up to 1, which gives the projected point.
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Tries every triangle and keeps the shortest distance. The result has no sign, so inside and
// outside look alike; a model without triangles gives the largest float.
float distanceToSurface(const ColladaMeshFile &model, const QVector3D &point)
{
    float nearest = std::numeric_limits<float>::max();
    for (int triangle = 0; triangle < model.triangleCount(); ++triangle) {
        const QVector3D onTriangle = nearestOnTriangle(point, cornerPosition(model, triangle, 0),
                                                       cornerPosition(model, triangle, 1),
                                                       cornerPosition(model, triangle, 2));
        nearest = std::min(nearest, (point - onTriangle).length());
    }
    return nearest;
}

// The pixel that a texture coordinate falls in. Texture v runs upwards while image rows run
// downwards, hence 1 - y: 0.1294705 in both directions is column 66, row 445. The clamp keeps a
// coordinate of exactly 1 in the last column or row instead of one past it.
QPoint texelOf(const QVector2D &texCoord)
{
    // The size that the textures test requires of each image; the two must change together.
    const int size = 512;
    return QPoint(std::clamp(int(texCoord.x() * size), 0, size - 1),
                  std::clamp(int((1.0f - texCoord.y()) * size), 0, size - 1));
}

} // namespace

class ModelAssetsTest : public QObject
{
    Q_OBJECT

private slots:
    void resourcesOpen_data();
    void resourcesOpen();
    void layoutTheLoaderReads_data() { addModelRows(); }
    void layoutTheLoaderReads();
    void cornersAsDeclared_data() { addModelRows(); }
    void cornersAsDeclared();
    void everyPositionIsUsed_data() { addModelRows(); }
    void everyPositionIsUsed();
    void ground();
    void standsOnTheGroundBelowItsLabels_data();
    void standsOnTheGroundBelowItsLabels();
    void houseIsFlatShaded();
    void smoothShading_data();
    void smoothShading();
    void normalsAreUnitLength_data() { addModelRows(); }
    void normalsAreUnitLength();
    void windingAgreesWithNormals_data();
    void windingAgreesWithNormals();
    void surfacesAreClosed_data();
    void surfacesAreClosed();
    void treeOutlineIsTreeGrownAlongNormals();
    void outlineEnclosesModel_data();
    void outlineEnclosesModel();
    void houseOutlineBand();
    void textures_data();
    void textures();
    void texCoordsSampleFlatRegions_data();
    void texCoordsSampleFlatRegions();
};

void ModelAssetsTest::resourcesOpen_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"Ground", "House", "HouseOutline", "Tree", "TreeOutline"})
        QTest::newRow(name) << modelPath(name);
    // The extension keeps these row names apart from the models' names above.
    for (const char *name : {"Ground", "House", "Tree"})
        QTest::newRow(qPrintable(QString(name) + ".png")) << texturePath(name);
}

void ModelAssetsTest::resourcesOpen()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QVERIFY(file.size() > 0);
}

// What the loader takes for granted instead of reading it: Z up, the mesh
// as the first element of the first geometry, and corners as (position,
// normal, texture coordinate) triples of triangles. The numbers being split
// at single spaces is checked by every load of the file.
void ModelAssetsTest::layoutTheLoaderReads()
{
    QFETCH(QString, name);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    const QDomElement root = model.document().documentElement();
    // A missing element comes back null with an empty text, so an absent tag fails the comparison
    // and does not crash.
    QCOMPARE(root.firstChildElement("asset").firstChildElement("up_axis").text(),
             QStringLiteral("Z_UP"));
    // Asked for without a name on purpose of the check: whatever comes first must be the geometry,
    // and likewise the mesh within it.
    const QDomElement geometry = root.firstChildElement("library_geometries").firstChildElement();
    QCOMPARE(geometry.tagName(), QStringLiteral("geometry"));
    QCOMPARE(geometry.firstChildElement().tagName(), QStringLiteral("mesh"));

    // One polylist in the whole document, so taking item 0 here and in cornersAsDeclared leaves
    // nothing out.
    QCOMPARE(model.document().elementsByTagName("polylist").size(), 1);
    const QDomElement polylist = model.document().elementsByTagName("polylist").item(0).toElement();
    const QStringList semantics{"VERTEX", "NORMAL", "TEXCOORD"};
    QDomElement input = polylist.firstChildElement("input");
    // Walks the inputs and the expected offsets side by side. Too few inputs end in a null element
    // whose attributes are empty and fail the comparison.
    for (int offset = 0; offset < semantics.size();
         ++offset, input = input.nextSiblingElement("input")) {
        QCOMPARE(input.attribute("semantic"), semantics.at(offset));
        QCOMPARE(input.attribute("offset").toInt(), offset);
    }
    // No fourth input: each corner then has exactly three indices.
    QVERIFY(input.isNull());
    const QStringList vcount = arrayPieces(polylist.firstChildElement("vcount"));
    // Every entry must be the text "3", so a single polygon of another size, or an empty piece
    // from a doubled space, makes the two numbers differ.
    QCOMPARE(vcount.count(QStringLiteral("3")), vcount.size());
}

// Three corners for each triangle the file declares.
void ModelAssetsTest::cornersAsDeclared()
{
    QFETCH(QString, name);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    const QDomElement polylist = model.document().elementsByTagName("polylist").item(0).toElement();
    // A missing or unreadable count becomes 0, which the next check rejects.
    const int triangles = polylist.attribute("count").toInt();
    QVERIFY(triangles > 0);
    QCOMPARE(model.corners().size(), 3 * triangles);
}

// An unused position would draw nothing, yet still count in boundsOf and in the outline tests,
// which go through the list of positions and not the triangles.
void ModelAssetsTest::everyPositionIsUsed()
{
    QFETCH(QString, name);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    // Without this an empty model would pass, as zero used positions out of zero.
    QVERIFY(model.triangleCount() > 0);
    QSet<int> usedPositions;
    for (const ColladaMeshFile::Corner &corner : model.corners())
        usedPositions.insert(corner.position);
    QCOMPARE(usedPositions.size(), model.positions().size());
}

// Pins down a model small enough to state in numbers, and with it the change of axes: the file is
// Z up, while the loaded ground lies flat at y = 0 with its normals along y.
void ModelAssetsTest::ground()
{
    ColladaMeshFile ground;
    QVERIFY2(ground.load(modelPath("Ground")), qPrintable(ground.errorString()));
    QCOMPARE(ground.positions().size(), 4);
    QCOMPARE(ground.normals().size(), 2);
    QCOMPARE(ground.texCoords().size(), 6);
    QCOMPARE(ground.triangleCount(), 2);
    const ColladaMeshFile::Corner first = ground.corners().first();
    QCOMPARE(ground.positions().at(first.position), QVector3D(-15, 0, 15));
    QCOMPARE(ground.normals().at(first.normal), QVector3D(0, 1, 0));
    QCOMPARE(ground.texCoords().at(first.texCoord), QVector2D(0.1294705f, 0.1294705f));
    QCOMPARE(cornerPosition(ground, 0, 1), QVector3D(15, 0, 15));
    QCOMPARE(cornerPosition(ground, 0, 2), QVector3D(15, 0, -15));
    for (const QVector3D &normal : ground.normals())
        QCOMPARE(normal, QVector3D(0, 1, 0));
    const Bounds bounds = boundsOf(ground.positions());
    QCOMPARE(bounds.min, QVector3D(-15, 0, -15));
    QCOMPARE(bounds.max, QVector3D(15, 0, 15));
    // The first triangle runs (-15, 0, 15), (15, 0, 15), (15, 0, -15), and the cross product of
    // its edges points along +y, so it faces a camera above.
    for (int triangle = 0; triangle < 2; ++triangle)
        QVERIFY2(windingNormal(ground, triangle).y() > 0.999f, "clockwise seen from above");
    // Just two values occur, and they add up to 1, so the used square sits in the middle of the
    // texture with the same margin on each side.
    for (const QVector2D &texCoord : ground.texCoords())
        for (float value : {texCoord.x(), texCoord.y()})
            QVERIFY(qFuzzyCompare(value, 0.1294705f) || qFuzzyCompare(value, 0.8705295f));
}

// Scene axes. Each model stands on y = 0, and its top stays below the
// anchor of its lowest label (4.6 over the house, 3.6 over the tree), from
// which the text hangs down.
void ModelAssetsTest::standsOnTheGroundBelowItsLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("lowestLabel");
    QTest::newRow("House") << "House" << 4.6f;
    QTest::newRow("Tree") << "Tree" << 3.6f;
}

void ModelAssetsTest::standsOnTheGroundBelowItsLabels()
{
    QFETCH(QString, name);
    QFETCH(float, lowestLabel);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    const Bounds bounds = boundsOf(model.positions());
    // QCOMPARE's tolerance for floats is relative to the smaller value, so against 0 it allows
    // none: the lowest point must be exactly 0.
    QCOMPARE(bounds.min.y(), 0.0f);
    QVERIFY2(bounds.max.y() < lowestLabel, qPrintable(QString::number(bounds.max.y())));
}

void ModelAssetsTest::houseIsFlatShaded()
{
    ColladaMeshFile house;
    QVERIFY2(house.load(modelPath("House")), qPrintable(house.errorString()));
    // One normal for each triangle. With the loop below, which makes a triangle's corners share
    // theirs, no shading can run across a face or round an edge.
    QCOMPARE(house.normals().size(), house.triangleCount());
    for (int triangle = 0; triangle < house.triangleCount(); ++triangle) {
        const int normal = house.corners().at(triangle * 3).normal;
        QCOMPARE(house.corners().at(triangle * 3 + 1).normal, normal);
        QCOMPARE(house.corners().at(triangle * 3 + 2).normal, normal);
    }
}

void ModelAssetsTest::smoothShading_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Tree") << "Tree";
    QTest::newRow("TreeOutline") << "TreeOutline";
}

void ModelAssetsTest::smoothShading()
{
    QFETCH(QString, name);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    // Equal counts and equal indices mean that each position has one normal, at the same index.
    // The test of the tree's outline relies on this when it reads both lists with one index.
    QCOMPARE(model.normals().size(), model.positions().size());
    for (const ColladaMeshFile::Corner &corner : model.corners())
        QCOMPARE(corner.normal, corner.position);
}

void ModelAssetsTest::normalsAreUnitLength()
{
    QFETCH(QString, name);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    // Checks the stored list itself; the tolerance leaves room for rounding in single precision.
    for (const QVector3D &normal : model.normals())
        QVERIFY2(qAbs(normal.length() - 1.0f) < 1e-5f,
                 qPrintable(QString::number(normal.length())));
}

// Counter-clockwise seen from outside: the winding's normal points the way
// of the stored ones (exactly, for flat shading; within a right angle of the
// averages, for smooth shading).
void ModelAssetsTest::windingAgreesWithNormals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("minimumCosine");
    // 0.9999 allows less than one degree between the two. The tree's 0.07 allows about 86 degrees,
    // and 0 allows a full right angle.
    QTest::newRow("Ground") << "Ground" << 0.9999f;
    QTest::newRow("House") << "House" << 0.9999f;
    QTest::newRow("HouseOutline") << "HouseOutline" << 0.9999f;
    QTest::newRow("Tree") << "Tree" << 0.07f;
    QTest::newRow("TreeOutline") << "TreeOutline" << 0.0f;
}

void ModelAssetsTest::windingAgreesWithNormals()
{
    QFETCH(QString, name);
    QFETCH(float, minimumCosine);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    for (int triangle = 0; triangle < model.triangleCount(); ++triangle) {
        const QVector3D winding = windingNormal(model, triangle);
        for (int corner = 0; corner < 3; ++corner) {
            const QVector3D normal =
                model.normals().at(model.corners().at(triangle * 3 + corner).normal);
            // Both vectors have length 1 here, so the product is the cosine of the angle between
            // them, whatever the length of the stored normal.
            const float cosine = QVector3D::dotProduct(winding, normal.normalized());
            QVERIFY2(cosine >= minimumCosine,
                     qPrintable(QString("triangle %1: %2").arg(triangle).arg(cosine)));
        }
    }
}

// Closed and consistently wound: every edge a triangle runs along is run
// the other way by another triangle of the same surface.
void ModelAssetsTest::surfacesAreClosed_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"House", "HouseOutline", "Tree", "TreeOutline"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ModelAssetsTest::surfacesAreClosed()
{
    QFETCH(QString, name);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    // Counts each directed edge by its pair of position indices. Two positions at the same point
    // but with different indices count as different ends, so an unwelded seam shows up as an
    // opening.
    QHash<QPair<int, int>, int> edges;
    for (int triangle = 0; triangle < model.triangleCount(); ++triangle) {
        for (int corner = 0; corner < 3; ++corner) {
            const int from = model.corners().at(triangle * 3 + corner).position;
            // The remainder leads from the last corner back to the first, which closes the
            // triangle.
            const int to = model.corners().at(triangle * 3 + (corner + 1) % 3).position;
            ++edges[qMakePair(from, to)];
        }
    }
    for (auto edge = edges.cbegin(); edge != edges.cend(); ++edge) {
        const QPair<int, int> reverse(edge.key().second, edge.key().first);
        // A missing edge counts as 0, so the rim of a hole fails: 1 one way, 0 the other. Two
        // neighbours wound against each other run their edge the same way, 2 against 0. Comparing
        // counts instead of asking for 1 lets several sheets meet in one edge.
        QVERIFY2(edges.value(reverse) == edge.value(),
                 qPrintable(QString("edge %1-%2").arg(edge.key().first).arg(edge.key().second)));
    }
}

void ModelAssetsTest::treeOutlineIsTreeGrownAlongNormals()
{
    ColladaMeshFile tree;
    ColladaMeshFile outline;
    QVERIFY2(tree.load(modelPath("Tree")), qPrintable(tree.errorString()));
    QVERIFY2(outline.load(modelPath("TreeOutline")), qPrintable(outline.errorString()));
    QCOMPARE(outline.positions().size(), tree.positions().size());
    QCOMPARE(outline.corners().size(), tree.corners().size());
    // The same triangles over the same indices, so the outline differs from the tree in where its
    // points are and in nothing else about its shape.
    for (int i = 0; i < tree.corners().size(); ++i)
        QCOMPARE(outline.corners().at(i).position, tree.corners().at(i).position);
    for (int i = 0; i < tree.positions().size(); ++i) {
        // Takes normal i for position i, which smoothShading makes sure of. The tolerance below is
        // about a thousandth of the 0.11 growth.
        const QVector3D grown = tree.positions().at(i) + 0.11f * tree.normals().at(i).normalized();
        QVERIFY2((outline.positions().at(i) - grown).length() < 1e-4f,
                 qPrintable(QString("position %1").arg(i)));
    }
}

// Every vertex of the model, and every point at the margin around it in 26
// directions, lies inside the outline (winding number at least 1). The
// house outline is grown 0.15 and checked at 0.1; the tree's is grown 0.11
// along averaged normals, which leaves less room at the tips and apexes.
void ModelAssetsTest::outlineEnclosesModel_data()
{
    QTest::addColumn<QString>("outlineName");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<float>("margin");
    QTest::newRow("house") << "HouseOutline"
                           << "House" << 0.1f;
    QTest::newRow("tree") << "TreeOutline"
                          << "Tree" << 0.07f;
}

// The margin is shorter than the growth, so that a probe from a vertex stays within the outline in
// any of the directions. Each probe goes through all the outline's triangles.
void ModelAssetsTest::outlineEnclosesModel()
{
    QFETCH(QString, outlineName);
    QFETCH(QString, modelName);
    QFETCH(float, margin);
    ColladaMeshFile outline;
    ColladaMeshFile model;
    QVERIFY2(outline.load(modelPath(outlineName)), qPrintable(outline.errorString()));
    QVERIFY2(model.load(modelPath(modelName)), qPrintable(model.errorString()));
    const QVector<QVector3D> directions = probeDirections();
    for (const QVector3D &vertex : model.positions()) {
        for (const QVector3D &direction : directions) {
            const QVector3D probe = vertex + margin * direction;
            const double winding = windingNumber(outline, probe);
            // The number is close to a whole one, 0 outside and 1 or more inside, so the limit
            // halfway between absorbs rounding. Overlapping shells give 2 and pass too.
            QVERIFY2(winding > 0.5, qPrintable(QString("(%1, %2, %3): %4")
                                                   .arg(probe.x())
                                                   .arg(probe.y())
                                                   .arg(probe.z())
                                                   .arg(winding)));
        }
    }
}

// The band round the house is about 0.15 wide: each side of the outline's
// box stands that far off the house's, and no corner of the outline is
// farther from the house's surface than a corner of a box grown by 0.15.
void ModelAssetsTest::houseOutlineBand()
{
    ColladaMeshFile house;
    ColladaMeshFile outline;
    QVERIFY2(house.load(modelPath("House")), qPrintable(house.errorString()));
    QVERIFY2(outline.load(modelPath("HouseOutline")), qPrintable(outline.errorString()));
    const Bounds inner = boundsOf(house.positions());
    const Bounds outer = boundsOf(outline.positions());
    for (int axis = 0; axis < 3; ++axis) {
        // Both differences are positive when the outline is the larger: a side at -2 with the
        // outline at -2.15 gives 0.15. As the house stands on y = 0, its outline reaches about
        // 0.15 below the ground.
        for (float growth : {inner.min[axis] - outer.min[axis], outer.max[axis] - inner.max[axis]})
            QVERIFY2(growth > 0.149f && growth < 0.151f,
                     qPrintable(QString("axis %1: %2").arg(axis).arg(growth)));
    }
    // The box alone would miss a spike that stays within it. A corner of a box grown by 0.15 is
    // 0.15 times the root of 3, about 0.26, from the box, which 0.3 admits.
    for (const QVector3D &corner : outline.positions()) {
        const float distance = distanceToSurface(house, corner);
        QVERIFY2(distance < 0.3f, qPrintable(QString::number(distance)));
    }
}

void ModelAssetsTest::textures_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Ground", "House", "Tree"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// 512 x 512 and opaque.
void ModelAssetsTest::textures()
{
    QFETCH(QString, name);
    const QImage image(texturePath(name));
    // An image that could not be loaded is null and has no size, so it fails here before any pixel
    // is read.
    QCOMPARE(image.size(), QSize(512, 512));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 255);
}

// Every texture coordinate a model uses lands well inside one flat region,
// so that linear filtering never mixes in a neighbour, and every colour of
// the texture is one of those the model shows.
void ModelAssetsTest::texCoordsSampleFlatRegions_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Ground", "House", "Tree"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ModelAssetsTest::texCoordsSampleFlatRegions()
{
    QFETCH(QString, name);
    ColladaMeshFile model;
    QVERIFY2(model.load(modelPath(name)), qPrintable(model.errorString()));
    // In this format the alpha byte is always full, so equal values mean equal colours.
    const QImage image = QImage(texturePath(name)).convertToFormat(QImage::Format_RGB32);
    // Collects each index once, so a coordinate shared by many corners has its surroundings
    // scanned a single time.
    QSet<int> texCoords;
    for (const ColladaMeshFile::Corner &corner : model.corners())
        texCoords.insert(corner.texCoord);
    // Makes a block of 17 x 17 texels round each coordinate. The block must lie within the image,
    // so a coordinate needs at least 8 texels to the edge.
    const int reach = 8;
    QSet<QRgb> used;
    for (int texCoord : texCoords) {
        const QPoint centre = texelOf(model.texCoords().at(texCoord));
        const QRgb colour = image.pixel(centre);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                QCOMPARE(image.pixel(centre + QPoint(dx, dy)), colour);
        used.insert(colour);
    }
    QSet<QRgb> present;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            present.insert(image.pixel(x, y));
    // The used colours come from the image itself, so what can fail here is a colour no model
    // corner samples, such as a blended pixel along the border of two regions.
    QCOMPARE(used, present);
}

// No window is opened, so the plain core application is enough; reading images into QImage works
// without a display.
QTEST_GUILESS_MAIN(ModelAssetsTest)
#include "tst_modelassets.moc"

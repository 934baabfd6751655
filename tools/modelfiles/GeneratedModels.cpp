/*
 * Puts together each model file from a mesh source and a GlbWriter, and names the files. Each
 * write function starts a fresh writer, adds materials before the meshes that use them and meshes
 * before their nodes, and returns whether the file was saved. writeAll() runs them over the fixed
 * sizes below and collects the names of the files that failed.
 */
#include "GeneratedModels.h"

#include "CubeLattice.h"
#include "GlbWriter.h"
#include "ReliefGrid.h"
#include "TexturedCard.h"

#include <array>

namespace {

const std::array<int, 3> gridTriangles = {10000, 100000, 1000000};
const std::array<int, 4> cubeObjects = {1, 10, 100, 1000};

// 10 k, 100 k, 1 m.
QString thousands(int count)
{
    // Whole-number division drops any remainder: 100000 gives "100k", but 1500000 would give "1m",
    // so sizes need to be round for distinct names.
    return count >= 1000000 ? QString::number(count / 1000000) + QLatin1Char('m')
                            : QString::number(count / 1000) + QLatin1Char('k');
}

QColor objectColor(int object)
{
    // Steps of 47 degrees keep neighbouring objects' hues well apart: the first eight are 0, 47,
    // 94, 141, 188, 235, 282 and 329.
    return QColor::fromHsv(object * 47 % 360, 140, 220);
}

// One object is "Cubes"; a cube of its own is "Cube 17"; a block of several
// is "Block 3".
QString objectName(int object, int objects)
{
    if (objects == 1)
        return QStringLiteral("Cubes");
    const QString kind =
        objects == CubeLattice::cubes ? QStringLiteral("Cube %1") : QStringLiteral("Block %1");
    return kind.arg(object + 1);
}

} // namespace

QString GeneratedModels::gridName(int triangles)
{
    return QStringLiteral("grid-%1.glb").arg(thousands(triangles));
}

QString GeneratedModels::cubesName(int objects)
{
    return QStringLiteral("cubes-%1.glb").arg(objects);
}

QString GeneratedModels::cardName()
{
    return QStringLiteral("card.glb");
}

bool GeneratedModels::writeGrid(const QString &path, int triangles)
{
    GlbWriter writer;
    const int material = writer.addMaterial(QColor(120, 160, 90));
    writer.addNode(QStringLiteral("Ground"), writer.addMesh(ReliefGrid::mesh(triangles), material),
                   QVector3D());
    return writer.write(path);
}

// A few colours shared by many objects, as real files share materials.
bool GeneratedModels::writeCubes(const QString &path, int objects)
{
    constexpr int colours = 8;
    GlbWriter writer;
    // The returned indices can be ignored: in a fresh writer they run from 0 to 7, just the values
    // that i % colours picks below. Object 17, for one, takes material 1.
    for (int i = 0; i < colours; ++i)
        writer.addMaterial(objectColor(i));
    const std::vector<CubeLattice::Object> lattice = CubeLattice::objects(objects);
    for (int i = 0; i < objects; ++i) {
        const CubeLattice::Object &object = lattice[std::size_t(i)];
        // The mesh is stored about the object's centre, so the node's translation is what puts it
        // back in its place in the lattice.
        writer.addNode(objectName(i, objects), writer.addMesh(object.mesh, i % colours),
                       object.centre);
    }
    return writer.write(path);
}

bool GeneratedModels::writeCard(const QString &path)
{
    GlbWriter writer;
    // glTF multiplies the texture by the base colour, so white leaves the picture's colours as
    // they are.
    const int material =
        writer.addMaterial(Qt::white, writer.addTexture(TexturedCard::texturePng()));
    writer.addNode(QStringLiteral("Card"), writer.addMesh(TexturedCard::mesh(), material),
                   QVector3D());
    return writer.write(path);
}

QStringList GeneratedModels::writeAll(const QDir &folder)
{
    QStringList failed;
    // A failure is only noted, so the remaining files are still written.
    const auto check = [&](bool written, const QString &name) {
        if (!written)
            failed.append(name);
    };
    for (const int triangles : gridTriangles)
        check(writeGrid(folder.filePath(gridName(triangles)), triangles), gridName(triangles));
    for (const int objects : cubeObjects)
        check(writeCubes(folder.filePath(cubesName(objects)), objects), cubesName(objects));
    check(writeCard(folder.filePath(cardName())), cardName());
    return failed;
}

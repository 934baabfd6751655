// Writes the scene's models and their textures into the directory given on
// the command line, making the directory if it is missing.

#include "ColladaWriter.h"
#include "GroundModel.h"
#include "HouseModel.h"
#include "SpruceModel.h"
#include "UnfilteredPng.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// How far the outlines stand off the house and the spruce.
const float houseOutlineMargin = 0.15f;
// Each position moves this far along its averaged normal, so next to a sharp edge the faces
// themselves move out by less.
const float treeOutlineGrowth = 0.11f;

// The name serves both as the file's base name and as the name handed to the writer. A failure is
// reported here, so callers need only pass the false on.
bool writeModel(const QDir &folder, const Mesh &mesh, const QString &name)
{
    const QString path = folder.filePath(name + QStringLiteral(".dae"));
    if (ColladaWriter::write(mesh, name, path))
        return true;
    QTextStream(stderr) << "modelgen: cannot write " << path << "\n";
    return false;
}

bool writeTexture(const QDir &folder, const TextureAtlas &texture, const QString &name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (UnfilteredPng::write(texture.image(), path))
        return true;
    QTextStream(stderr) << "modelgen: cannot write " << path << "\n";
    return false;
}

bool writeAll(const QDir &folder)
{
    const HouseModel house;
    const SpruceModel spruce;
    // The && chain stops at the first failure: later files are not attempted, and those already
    // written stay in the folder. The outlines get no texture file of their own.
    return writeModel(folder, GroundModel::mesh(), QStringLiteral("Ground")) &&
           writeModel(folder, house.mesh(), QStringLiteral("House")) &&
           writeModel(folder, house.outlineMesh(houseOutlineMargin),
                      QStringLiteral("HouseOutline")) &&
           writeModel(folder, spruce.mesh(), QStringLiteral("Tree")) &&
           writeModel(folder, spruce.outlineMesh(treeOutlineGrowth),
                      QStringLiteral("TreeOutline")) &&
           writeTexture(folder, GroundModel::texture(), QStringLiteral("Ground")) &&
           writeTexture(folder, house.texture(), QStringLiteral("House")) &&
           writeTexture(folder, spruce.texture(), QStringLiteral("Tree"));
}

} // namespace

// Exits with 0 when everything was written, 1 when the folder or a file could not be made, and 2
// on wrong usage.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The application object has to exist before this call. The list starts with the program's
    // name, so a size of 2 means exactly one argument.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: modelgen <outputDir>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    // Making "." relative to the folder creates the folder itself with any missing parents, and
    // succeeds if it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "modelgen: cannot create " << folder.path() << "\n";
        return 1;
    }
    return writeAll(folder) ? 0 : 1;
}

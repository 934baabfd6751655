#pragma once

#include "geometry/ColladaLoader.h"
#include "geometry/MeshArrays.h"

#include <QFile>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>

// The scene as the tests expect it, from the program's fixed numbers: where
// each selectable object stands, and the meshes as the model files hold them.
namespace scene {

// Just above the ground, so that the house's floor never fights the ground
// over depth.
constexpr QVector3D housePosition{0.0f, 0.001f, 0.0f};
constexpr QVector3D treePosition{3.0f, 0.0f, 3.0f};

// A model file's triangles, expanded one vertex per corner; none if the file
// cannot be read.
inline MeshArrays loadModel(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MeshArrays();
    return ColladaLoader::expand(file.readAll());
}

// A model compiled into the test, by file name ("House.dae").
inline MeshArrays model(const QString &name)
{
    return loadModel(QStringLiteral(":/Assets/Models/") + name);
}

// Where a drawable puts its mesh: scaled about the mesh's origin, then moved
// to the drawable's position.
template <typename Drawable> QMatrix4x4 modelMatrixOf(const Drawable &drawable)
{
    QMatrix4x4 matrix;
    matrix.translate(drawable.position);
    matrix.scale(drawable.scale);
    return matrix;
}

} // namespace scene

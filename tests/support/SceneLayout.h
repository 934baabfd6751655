#pragma once

#include "ScreenProjection.h"
#include "geometry/ColladaLoader.h"
#include "geometry/MeshArrays.h"

#include <QFile>
#include <QImage>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <array>

// The scene as the tests expect it, from the program's fixed numbers: where
// each selectable object and its greetings stand, how the light falls, and
// the meshes as the model files hold them.
namespace scene {

// Just above the ground, so that the house's floor never fights the ground
// over depth.
constexpr QVector3D housePosition{0.0f, 0.001f, 0.0f};
constexpr QVector3D treePosition{3.0f, 0.0f, 3.0f};

// Where the three greetings hang over the selected object, English, Russian
// and Chinese from the top: the top left corner of each line, two units to
// the left of the object at fixed heights.
constexpr std::array<QVector3D, 3> houseLabelAnchors{
    {{-2.0f, 6.0f, 0.0f}, {-2.0f, 5.4f, 0.0f}, {-2.0f, 4.6f, 0.0f}}};
constexpr std::array<QVector3D, 3> treeLabelAnchors{
    {{1.0f, 5.0f, 3.0f}, {1.0f, 4.4f, 3.0f}, {1.0f, 3.6f, 3.0f}}};

// What those lines say, in the same order; both Chinese lines end in the
// full-width exclamation mark U+FF01.
inline const std::array<QString, 3> houseGreetings = {QStringLiteral("Hello house!"),
                                                      QStringLiteral("Привет, дом!"),
                                                      QStringLiteral("你好回家\uFF01")};
inline const std::array<QString, 3> treeGreetings = {QStringLiteral("Hello spruce!"),
                                                     QStringLiteral("Привет, ёлка!"),
                                                     QStringLiteral("云杉你好\uFF01")};

// The screen box that holds a line of greeting hung at `anchor`: 2.6 units
// to its right and 0.8 units down.
inline QImage labelBox(const ScreenProjection &projection, const QVector3D &anchor)
{
    return projection.rectangle(anchor, anchor + QVector3D(2.6f, -0.8f, 0.0f));
}

// How brightly the default program lights a surface at `point` that faces
// along the unit vector `normal`, as a factor on its texel: 0.8 of diffuse
// light from the point light at (-2, 3, 3.5), and 0.3 of ambient light.
inline float litFactor(const QVector3D &point, const QVector3D &normal)
{
    const QVector3D toLight = (QVector3D(-2.0f, 3.0f, 3.5f) - point).normalized();
    return 0.8f * qMax(0.0f, QVector3D::dotProduct(toLight, normal)) + 0.3f;
}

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

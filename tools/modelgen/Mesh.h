#pragma once

#include <QVector2D>
#include <QVector3D>
#include <QVector>

#include <array>
#include <map>

// Indexed triangles the way the model files store them: each corner names a
// position, a normal and a texture coordinate on its own. Coordinates are the
// scene's (Y up); the writer turns them into the files' Z-up axes.
class Mesh
{
public:
    struct Corner
    {
        int position;
        int normal;
        int texCoord;
    };
    using Triangle = std::array<Corner, 3>;

    int addPosition(const QVector3D &position);
    int addNormal(const QVector3D &normal);
    int addTexCoord(const QVector2D &texCoord);
    void addTriangle(const Triangle &triangle);

    // Flat shading: equal positions and texture coordinates are stored once,
    // the triangle gets a normal of its own from its counter-clockwise winding.
    void addFlatTriangle(const QVector3D &a, const QVector3D &b, const QVector3D &c,
                         const QVector2D &texCoord);

    // Smooth shading: a position and its normal under one index.
    int addSmoothVertex(const QVector3D &position, const QVector3D &normal);

    const QVector<QVector3D> &positions() const { return positionList; }
    const QVector<QVector3D> &normals() const { return normalList; }
    const QVector<QVector2D> &texCoords() const { return texCoordList; }
    const QVector<Triangle> &triangles() const { return triangleList; }

private:
    int sharedPosition(const QVector3D &position);
    int sharedTexCoord(const QVector2D &texCoord);

    QVector<QVector3D> positionList;
    QVector<QVector3D> normalList;
    QVector<QVector2D> texCoordList;
    QVector<Triangle> triangleList;
    std::map<std::array<float, 3>, int> positionIndex;
    std::map<std::array<float, 2>, int> texCoordIndex;
};

/*
 * Collects vertex data in separate lists and hands out indices into them. The plain add methods
 * append without looking for duplicates; flat triangles go through the shared lookups, which reuse
 * an index when the value was stored that way before.
 */
#include "Mesh.h"

int Mesh::addPosition(const QVector3D &position)
{
    positionList.append(position);
    return positionList.size() - 1;
}

int Mesh::addNormal(const QVector3D &normal)
{
    normalList.append(normal);
    return normalList.size() - 1;
}

int Mesh::addTexCoord(const QVector2D &texCoord)
{
    texCoordList.append(texCoord);
    return texCoordList.size() - 1;
}

void Mesh::addTriangle(const Triangle &triangle)
{
    triangleList.append(triangle);
}

void Mesh::addFlatTriangle(const QVector3D &a, const QVector3D &b, const QVector3D &c,
                           const QVector2D &texCoord)
{
    const int normal = addNormal(QVector3D::normal(a, b, c));
    const int texture = sharedTexCoord(texCoord);
    addTriangle({Corner{sharedPosition(a), normal, texture},
                 Corner{sharedPosition(b), normal, texture},
                 Corner{sharedPosition(c), normal, texture}});
}

int Mesh::addSmoothVertex(const QVector3D &position, const QVector3D &normal)
{
    // The one returned index fits both lists only while they are equally long. Flat triangles add
    // one normal but up to three positions, so mixing the two styles in a mesh breaks the pairing.
    addNormal(normal);
    return addPosition(position);
}

int Mesh::sharedPosition(const QVector3D &position)
{
    // Matching is exact, without tolerance: corners that differ by a rounding error stay separate,
    // while 0 and -0 count as equal.
    const std::array<float, 3> key{position.x(), position.y(), position.z()};
    const auto found = positionIndex.find(key);
    if (found != positionIndex.end())
        return found->second;
    // Only positions stored here enter the map; those from a direct addPosition() call are not
    // found later.
    const int index = addPosition(position);
    positionIndex.emplace(key, index);
    return index;
}

int Mesh::sharedTexCoord(const QVector2D &texCoord)
{
    const std::array<float, 2> key{texCoord.x(), texCoord.y()};
    const auto found = texCoordIndex.find(key);
    if (found != texCoordIndex.end())
        return found->second;
    const int index = addTexCoord(texCoord);
    texCoordIndex.emplace(key, index);
    return index;
}

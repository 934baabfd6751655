#pragma once

#include "MeshBuffers.h"

#include <QByteArray>
#include <QColor>
#include <QJsonArray>
#include <QString>
#include <QVector3D>

// Builds a glTF 2.0 binary file: one scene of named nodes, each with its own
// mesh, all the arrays and images in the file's one binary chunk.
class GlbWriter
{
public:
    // A texture of the PNG bytes given; its index for addMaterial().
    int addTexture(const QByteArray &png);
    // A material's index; `texture` -1 for none.
    int addMaterial(const QColor &baseColor, int texture = -1);
    // A mesh's index, for addNode().
    int addMesh(const MeshBuffers &mesh, int material);
    void addNode(const QString &name, int mesh, const QVector3D &translation);

    QByteArray bytes() const;
    bool write(const QString &path) const;

private:
    int addView(const void *data, qsizetype size, int target);
    int addAccessor(int view, int componentType, qsizetype count, const QString &type);
    int addPositions(const std::vector<float> &positions);

    QJsonArray bufferViews;
    QJsonArray accessors;
    QJsonArray meshes;
    QJsonArray nodes;
    QJsonArray materials;
    QJsonArray images;
    QJsonArray textures;
    QByteArray binary;
};

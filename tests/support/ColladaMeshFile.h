#pragma once

#include <QDomDocument>
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <QVector>

// Reads one of the viewer's model files independently of the viewer: the
// three sources and the triangle corners of its single polylist, with every
// number split at single spaces as the viewer's loader splits them.
// Positions and normals come out in scene axes, (x, y, z) -> (x, z, -y).
class ColladaMeshFile
{
public:
    struct Corner
    {
        int position;
        int normal;
        int texCoord;
    };

    bool load(const QString &path);
    QString errorString() const { return error; }

    const QDomDocument &document() const { return dom; }
    const QVector<QVector3D> &positions() const { return positionList; }
    const QVector<QVector3D> &normals() const { return normalList; }
    const QVector<QVector2D> &texCoords() const { return texCoordList; }
    // Three per triangle, in file order.
    const QVector<Corner> &corners() const { return cornerList; }
    int triangleCount() const { return cornerList.size() / 3; }

private:
    bool fail(const QString &message);
    bool readFloats(const QString &idSuffix, int stride, QVector<float> &values);
    bool readCorners();
    QDomElement sourceEndingWith(const QString &idSuffix) const;

    QDomDocument dom;
    QString error;
    QVector<QVector3D> positionList;
    QVector<QVector3D> normalList;
    QVector<QVector2D> texCoordList;
    QVector<Corner> cornerList;
};

#pragma once

#include "Mesh.h"

#include <QString>
#include <QXmlStreamWriter>

// Writes one mesh as a COLLADA 1.4.1 document laid out the way Blender 2.67
// exports, which is what the viewer's loader reads: Z up, one geometry with
// positions, normals and one texture map, one polylist of triangles, and
// every array on a single line.
class ColladaWriter
{
public:
    // name becomes the geometry's name and the prefix of every id.
    static bool write(const Mesh &mesh, const QString &name, const QString &path);

private:
    ColladaWriter(QIODevice *device, const QString &name);

    void writeDocument(const Mesh &mesh);
    void writeAsset();
    void writeGeometry(const Mesh &mesh);
    void writeSource(const QString &suffix, const QVector<float> &values,
                     const QStringList &params);
    void writeVertices();
    void writePolylist(const Mesh &mesh);
    void writeVisualScene();

    QXmlStreamWriter xml;
    QString name;
};

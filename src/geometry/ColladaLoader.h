#pragma once

#include "geometry/MeshArrays.h"
#include "geometry/MeshData.h"

#include <QByteArray>
#include <QString>

// Reads the first mesh of a triangulated COLLADA document, in the layout that
// Blender's exporter writes: sources found by the endings of their ids
// ("-mesh-positions", "-mesh-normals", "-mesh-map-0") and corners listed as
// (position, normal, texture coordinate) index triples. Z-up coordinates
// become Y-up.
class ColladaLoader
{
public:
    // Needs a current OpenGL context: the result's buffers are created and
    // filled on it. An unreadable file gives vertexCount 0 and no buffers.
    MeshData load(const QString &path) const;

    // The GL-free part of load(): parses and expands one document. Triangles
    // that refer outside the arrays and a trailing partial triangle are
    // dropped; a document that is not well-formed XML gives no vertices.
    static MeshArrays expand(const QByteArray &document);
    // The triangles of the file's mesh as expand() reads them; 0 for a file
    // that cannot be read. Needs no OpenGL.
    static int triangleCount(const QString &path);
};

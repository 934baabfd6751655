#pragma once

#include <QString>
#include <QtGlobal>

// Tells which of the formats the viewer reads a file holds, by its bytes and
// not by its name: assimp reads many more formats, and a file named .obj may
// hold anything.
class ModelSniffer
{
public:
    enum class Kind {
        Unknown,
        Glb,        // "glTF", version 2, a binary glTF
        Gltf,       // JSON whose "asset" object has a "version" of 2.x
        Obj,        // text whose lines are OBJ statements
        Ply,        // "ply", then a "format" line
        StlBinary,  // an 80-byte header and a triangle count that the size matches
        StlText,    // "solid", then facets
        FbxBinary,  // "Kaydara FBX Binary"
        FbxText,    // "; FBX" or an FBXHeaderExtension
        Collada,    // XML whose root element is <COLLADA>
    };

    struct Result
    {
        Kind kind = Kind::Unknown;
        // Set where the file is of a kind the viewer knows but cannot read
        // (glTF 1.0, a glb cut short): the line to refuse it with.
        QString problem;
    };

    // `data` holds the whole file, `size` bytes.
    static Result sniff(const char *data, qint64 size);

    // The file name extension that makes assimp pick the reader of `kind`.
    static const char *assimpExtension(Kind kind);
    // "glTF 2.0 binary", "OBJ", ...
    static QString name(Kind kind);

    // The line that refuses a file of no kind the viewer reads.
    static QString unsupported();
};

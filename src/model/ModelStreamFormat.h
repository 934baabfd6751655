#pragma once

#include <QtGlobal>
#include <cstddef>

// The stream in which the import process's child hands a model to the
// viewer, through its standard output. Both ends are the same executable on
// the same machine, so numbers are in the machine's own byte order.
//
// The stream starts with the magic and the version (two quint32), then
// holds records, each a quint8 tag, a quint64 length and that many bytes:
//   Progress  double, 0 to 1
//   Warning   UTF-8 line
//   Image     quint32 width, quint32 height, width · height RGBA8888 pixels, top row first
//   Material  4 floats of base colour, qint32 image (-1 for none)
//   Mesh      the MeshHeader below, the name's UTF-8 bytes, then the arrays:
//             positions, normals (3 floats a vertex), texture coordinates (2),
//             colours (4), each where its flag is set, shell normals (3),
//             indices (quint32, 3 a triangle)
//   End       the EndRecord below: the model is whole
//   Error     UTF-8 line: why the file could not be read
// Images come before the materials that name them, and materials before the
// meshes. Progress records may come between any two records.
struct ModelStreamFormat
{
    static constexpr quint32 magic = 0x4d4f534d; // "MSOM" in little-endian order
    static constexpr quint32 version = 1;

    enum Tag : quint8
    {
        Progress = 1,
        Warning,
        Image,
        Material,
        Mesh,
        End,
        Error,
    };

    enum MeshFlag : quint32
    {
        HasTexCoords = 1,
        HasColors = 2,
    };

    struct MeshHeader
    {
        quint32 nameBytes;
        float transform[16]; // column-major, as QMatrix4x4 keeps it
        qint32 material;
        quint32 vertexCount;
        quint32 indexCount;
        quint32 flags;
        float minimum[3];
        float maximum[3];
    };

    struct MaterialRecord
    {
        float baseColor[4];
        qint32 image;
    };

    struct ImageHeader
    {
        quint32 width;
        quint32 height;
    };

    struct EndRecord
    {
        quint32 meshCount;
        quint32 materialCount;
        quint32 imageCount;
        float minimum[3];
        float maximum[3];
    };

    static constexpr std::size_t tagBytes = 1;
    static constexpr std::size_t lengthBytes = 8;
    static constexpr std::size_t recordHeadBytes = tagBytes + lengthBytes;

    // What the viewer accepts at most; a stream beyond any of these is refused
    // before anything is allocated for it.
    static constexpr int maxLineBytes = 4096;
    static constexpr int maxNameBytes = 1024;
    static constexpr int maxWarnings = 1000;
    static constexpr int maxImageSide = 16384;
    static constexpr qint64 maxImageBytes = qint64(256) << 20;
    static constexpr int maxImages = 4096;
    static constexpr int maxMaterials = 65536;
    static constexpr int maxMeshes = 65536;
    static constexpr quint32 maxVertices = quint32(1) << 26;
    static constexpr quint32 maxIndices = 3 * (quint32(1) << 26);
    // The whole stream, which bounds what a model can make the viewer hold.
    static constexpr qint64 maxStreamBytes = qint64(16) << 30;
};

static_assert(sizeof(ModelStreamFormat::MeshHeader) == 108, "the mesh header has no padding");
static_assert(sizeof(ModelStreamFormat::MaterialRecord) == 20, "a material has no padding");
static_assert(sizeof(ModelStreamFormat::EndRecord) == 36, "the end has no padding");

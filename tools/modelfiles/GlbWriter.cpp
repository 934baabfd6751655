/*
 * Gathers the parts of a glTF scene as JSON entries and raw bytes, then joins them into one binary
 * file. An entry's position in its array is the index by which later entries refer to it, so
 * textures are added before their materials, materials before meshes and meshes before nodes.
 * Vertex, index and image data all go through addView() into one shared buffer, and accessors
 * describe how to read the numeric views. bytes() assembles the file from this state without
 * changing it, and write() saves it.
 */
#include "GlbWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

// glTF's numbers for the kinds of buffer, component and chunk.
constexpr int arrayBuffer = 34962;
constexpr int elementArrayBuffer = 34963;
constexpr int floatComponent = 5126;
constexpr int unsignedIntComponent = 5125;
// The primitive mode for separate triangles, three indices to each.
constexpr int triangles = 4;
// appendWord() writes the low byte first, so this value comes out as 67 6C 54 46, the letters in
// reading order.
constexpr quint32 glbMagic = 0x46546C67;      // "glTF"
constexpr quint32 jsonChunkType = 0x4E4F534A; // "JSON"
constexpr quint32 binChunkType = 0x004E4942;  // "BIN\0"

// Every chunk starts on a 4-byte boundary: JSON is padded with spaces, the
// binary chunk with zeros.
void padTo4(QByteArray &bytes, char padding)
{
    while (bytes.size() % 4)
        bytes.append(padding);
}

void appendWord(QByteArray &bytes, quint32 word)
{
    char little[4];
    qToLittleEndian(word, little);
    bytes.append(little, 4);
}

// The length written is that of `data` as passed, so the caller pads it beforehand; padding added
// later would not be counted and the next chunk would be misread.
void appendChunk(QByteArray &file, quint32 type, const QByteArray &data)
{
    appendWord(file, quint32(data.size()));
    appendWord(file, type);
    file.append(data);
}

QJsonArray jsonArray(const std::array<float, 3> &values)
{
    return QJsonArray{values[0], values[1], values[2]};
}

} // namespace

int GlbWriter::addView(const void *data, qsizetype size, int target)
{
    // Padding comes before the offset is taken, so the view starts on a multiple of 4, as float
    // and 32-bit index data need. After a 1001-byte image the next view starts at 1004, while the
    // image's own length stays 1001.
    padTo4(binary, '\0');
    QJsonObject view{{"buffer", 0}, {"byteOffset", binary.size()}, {"byteLength", size}};
    // Zero stands for no target: glTF defines targets for vertex and index data only, so images go
    // without.
    if (target)
        view.insert("target", target);
    binary.append(static_cast<const char *>(data), size);
    bufferViews.append(view);
    return int(bufferViews.size() - 1);
}

int GlbWriter::addAccessor(int view, int componentType, qsizetype count, const QString &type)
{
    // No byteOffset is given, which means the accessor starts at the beginning of its view; each
    // array therefore gets a view of its own.
    accessors.append(QJsonObject{
        {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return int(accessors.size() - 1);
}

// glTF requires the bounds of every position accessor.
int GlbWriter::addPositions(const std::vector<float> &positions)
{
    // Reads the first vertex outright, so the mesh must have at least one.
    std::array<float, 3> minimum{positions[0], positions[1], positions[2]};
    std::array<float, 3> maximum = minimum;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Positions lie as x, y, z in turn, so i % 3 is the axis: element 7 is the y of vertex 2.
        minimum[i % 3] = std::min(minimum[i % 3], positions[i]);
        maximum[i % 3] = std::max(maximum[i % 3], positions[i]);
    }
    const int view =
        addView(positions.data(), qsizetype(positions.size() * sizeof(float)), arrayBuffer);
    const int accessor =
        addAccessor(view, floatComponent, qsizetype(positions.size() / 3), QStringLiteral("VEC3"));
    // toObject() gives a copy, so the entry has to be stored back once the bounds are in it.
    QJsonObject object = accessors[accessor].toObject();
    object.insert("min", jsonArray(minimum));
    object.insert("max", jsonArray(maximum));
    accessors[accessor] = object;
    return accessor;
}

int GlbWriter::addTexture(const QByteArray &png)
{
    const int view = addView(png.constData(), png.size(), 0);
    images.append(QJsonObject{{"bufferView", view}, {"mimeType", "image/png"}});
    textures.append(QJsonObject{{"source", images.size() - 1}});
    return int(textures.size() - 1);
}

int GlbWriter::addMaterial(const QColor &baseColor, int texture)
{
    // The metallic factor is written out because glTF takes a missing one as 1, fully metallic.
    QJsonObject pbr{{"baseColorFactor", QJsonArray{baseColor.redF(), baseColor.greenF(),
                                                   baseColor.blueF(), baseColor.alphaF()}},
                    {"metallicFactor", 0.0},
                    {"roughnessFactor", 0.8}};
    if (texture >= 0)
        pbr.insert("baseColorTexture", QJsonObject{{"index", texture}});
    materials.append(QJsonObject{{"pbrMetallicRoughness", pbr}});
    return int(materials.size() - 1);
}

int GlbWriter::addMesh(const MeshBuffers &mesh, int material)
{
    // The count from the positions also sizes the normal and texture coordinate views, so those
    // arrays must hold 3 and 2 floats for each vertex; shorter ones would be read past their end.
    const qsizetype vertices = qsizetype(mesh.positions.size() / 3);
    QJsonObject attributes{{"POSITION", addPositions(mesh.positions)}};
    attributes.insert("NORMAL",
                      addAccessor(addView(mesh.normals.data(), vertices * 3 * 4, arrayBuffer),
                                  floatComponent, vertices, QStringLiteral("VEC3")));
    if (!mesh.texCoords.empty())
        attributes.insert("TEXCOORD_0",
                          addAccessor(addView(mesh.texCoords.data(), vertices * 2 * 4, arrayBuffer),
                                      floatComponent, vertices, QStringLiteral("VEC2")));
    const qsizetype indexCount = qsizetype(mesh.indices.size());
    const int indices =
        addAccessor(addView(mesh.indices.data(), indexCount * 4, elementArrayBuffer),
                    unsignedIntComponent, indexCount, QStringLiteral("SCALAR"));
    const QJsonObject primitive{{"attributes", attributes},
                                {"indices", indices},
                                {"material", material},
                                {"mode", triangles}};
    meshes.append(QJsonObject{{"primitives", QJsonArray{primitive}}});
    return int(meshes.size() - 1);
}

void GlbWriter::addNode(const QString &name, int mesh, const QVector3D &translation)
{
    nodes.append(QJsonObject{
        {"name", name},
        {"mesh", mesh},
        {"translation", QJsonArray{translation.x(), translation.y(), translation.z()}}});
}

QByteArray GlbWriter::bytes() const
{
    QJsonArray sceneNodes;
    for (int i = 0; i < nodes.size(); ++i)
        sceneNodes.append(i);
    QJsonObject root{{"asset", QJsonObject{{"version", "2.0"}, {"generator", "modelfiles"}}},
                     {"scene", 0},
                     {"scenes", QJsonArray{QJsonObject{{"nodes", sceneNodes}}}},
                     {"nodes", nodes},
                     {"meshes", meshes},
                     {"materials", materials},
                     {"accessors", accessors},
                     {"bufferViews", bufferViews}};
    // glTF allows no empty arrays here, so a file without pictures leaves both keys out.
    if (!images.isEmpty()) {
        root.insert("images", images);
        root.insert("textures", textures);
    }
    // Padding a copy keeps this method const, and more parts can still be added afterwards. The
    // padded length must be known before the JSON is serialised, because the JSON states it.
    QByteArray bin = binary;
    padTo4(bin, '\0');
    root.insert("buffers", QJsonArray{QJsonObject{{"byteLength", bin.size()}}});
    QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
    padTo4(json, ' ');

    QByteArray file;
    appendWord(file, glbMagic);
    appendWord(file, 2);
    // The whole file's length: a 12-byte header, then 8 bytes of length and type ahead of each
    // chunk. JSON of 500 bytes and 1000 of binary make 1528.
    appendWord(file, quint32(12 + 8 + json.size() + 8 + bin.size()));
    appendChunk(file, jsonChunkType, json);
    appendChunk(file, binChunkType, bin);
    return file;
}

bool GlbWriter::write(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // on the way leaves an existing file untouched.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes()) >= 0 && file.commit();
}

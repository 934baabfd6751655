/*
 * Builds small assimp scenes in code and saves them as model files whose contents are known in
 * advance. The scene functions assemble meshes, materials and nodes through the helpers in the
 * unnamed namespace, which hand every raw pointer on to the scene or to a parent node. write()
 * then exports a deep copy, scaled and turned to the axes and units of the chosen format, so the
 * caller's scene stays as built and can be written again in another format. For FBX and for two of
 * the COLLADA variants it reads the exported file back, patches its bytes and saves it again. The
 * functions that return names, centres and colours repeat the numbers built into the scenes, so
 * the two must change together.
 */
#include "ModelFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include <assimp/Exporter.hpp>
#include <assimp/cexport.h>
#include <assimp/material.h>
#include <assimp/scene.h>

namespace modelfiles {

namespace {

aiMatrix4x4 translation(float x, float y, float z)
{
    aiMatrix4x4 m;
    aiMatrix4x4::Translation(aiVector3D(x, y, z), m);
    return m;
}

aiMatrix4x4 scaling(float s)
{
    aiMatrix4x4 m;
    aiMatrix4x4::Scaling(aiVector3D(s, s, s), m);
    return m;
}

aiMatrix4x4 rotationY(float degrees)
{
    aiMatrix4x4 m;
    // RotationY takes radians: 90 degrees becomes about 1.5708.
    aiMatrix4x4::RotationY(degrees * float(M_PI) / 180.0f, m);
    return m;
}

// Y up to Z up: (x, y, z) -> (x, -z, y), the inverse of the readers' turn.
aiMatrix4x4 yUpToZUp()
{
    // aiMatrix4x4 takes its values row by row and multiplies column vectors, so the second row
    // gives y = -z and the third z = y: (1, 2, 3) becomes (1, -3, 2).
    return aiMatrix4x4(1, 0, 0, 0,
                       0, 0, -1, 0,
                       0, 1, 0, 0,
                       0, 0, 0, 1);
}

// An array of `count` null pointers for assimp's pointer-array fields. The scene or node that
// receives it deletes both the entries and the array, and deleting an entry that is still null
// does no harm.
template <typename T>
T **newArray(unsigned int count)
{
    T **array = new T *[count];
    for (unsigned int i = 0; i < count; ++i)
        array[i] = nullptr;
    return array;
}

// A box centred at the origin with flat normals: 4 vertices per face.
aiMesh *boxMesh(const char *name, float side)
{
    static const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                        {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    auto *mesh = new aiMesh;
    mesh->mName = name;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = 24;
    mesh->mVertices = new aiVector3D[24];
    mesh->mNormals = new aiVector3D[24];
    mesh->mNumFaces = 12;
    mesh->mFaces = new aiFace[12];
    // The corners lie at -1 or 1 on each axis before they are scaled by half the side, so a side
    // of 1 gives coordinates of 0.5 and -0.5.
    const float h = side / 2;
    for (unsigned int face = 0; face < 6; ++face) {
        const aiVector3D n(normals[face][0], normals[face][1], normals[face][2]);
        // Two axes in the face's plane, u x v = n, so the corners run
        // counter-clockwise seen from outside.
        aiVector3D u = std::fabs(n.x) > 0.5f ? aiVector3D(0, 1, 0) : aiVector3D(1, 0, 0);
        // For n = +X, u starts as +Y, v = X x Y = +Z, and u = Z x X is +Y again. Corner 0 of that
        // face is then (1, -1, -1) * h.
        aiVector3D v = n ^ u;
        u = v ^ n;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (unsigned int c = 0; c < 4; ++c) {
            mesh->mVertices[face * 4 + c] = (n + u * corners[c][0] + v * corners[c][1]) * h;
            mesh->mNormals[face * 4 + c] = n;
        }
        // Two triangles fan out from the face's first corner: 0, 1, 2 and 0, 2, 3. For face 5 the
        // vertices start at 20, so its second triangle is 20, 22, 23.
        for (unsigned int t = 0; t < 2; ++t) {
            aiFace &f = mesh->mFaces[face * 2 + t];
            f.mNumIndices = 3;
            f.mIndices = new unsigned int[3];
            f.mIndices[0] = face * 4;
            f.mIndices[1] = face * 4 + 1 + t;
            f.mIndices[2] = face * 4 + 2 + t;
        }
    }
    return mesh;
}

// The colour is stored under both the diffuse and the base colour key, so an exporter that looks
// up either one finds it. AddProperty copies the values, which lets the name and colour be locals.
aiMaterial *colourMaterial(const char *name, const QVector3D &colour)
{
    auto *material = new aiMaterial;
    const aiString materialName(name);
    material->AddProperty(&materialName, AI_MATKEY_NAME);
    const aiColor4D c(colour.x(), colour.y(), colour.z(), 1.0f);
    material->AddProperty(&c, 1, AI_MATKEY_COLOR_DIFFUSE);
    material->AddProperty(&c, 1, AI_MATKEY_BASE_COLOR);
    return material;
}

// `mesh` is an index into the scene's mMeshes, not a count, so it must follow the order in which
// the meshes were given to newScene().
aiNode *meshNode(const char *name, unsigned int mesh, const aiMatrix4x4 &transform)
{
    auto *node = new aiNode(name);
    node->mTransformation = transform;
    node->mNumMeshes = 1;
    node->mMeshes = new unsigned int[1]{mesh};
    return node;
}

// Links both ways: the parent's array owns the children, and each child points back at its parent.
// The array is replaced, not extended, so call this once per node with the complete list.
void addChildren(aiNode *parent, const std::vector<aiNode *> &children)
{
    parent->mNumChildren = unsigned(children.size());
    parent->mChildren = newArray<aiNode>(parent->mNumChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->mParent = parent;
        parent->mChildren[i] = children[i];
    }
}

// The scene takes ownership of the meshes and materials, so the pointers passed in must not be
// deleted or given to a second scene. No material index is set on the meshes here; it stays at
// assimp's default of 0, and they use the first material.
std::unique_ptr<aiScene> newScene(std::vector<aiMesh *> meshes, std::vector<aiMaterial *> materials)
{
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("Root");
    scene->mNumMeshes = unsigned(meshes.size());
    scene->mMeshes = newArray<aiMesh>(scene->mNumMeshes);
    std::copy(meshes.begin(), meshes.end(), scene->mMeshes);
    scene->mNumMaterials = unsigned(materials.size());
    scene->mMaterials = newArray<aiMaterial>(scene->mNumMaterials);
    std::copy(materials.begin(), materials.end(), scene->mMaterials);
    return scene;
}

// A copy of the scene under a new root whose one child is the old root
// at `transform`: some exporters write no transform for the root node.
aiScene *convertedCopy(const aiScene &scene, const aiMatrix4x4 &transform)
{
    aiScene *copy = nullptr;
    // aiCopyScene makes a deep copy, so the transform changed below is not the caller's. The
    // result must be released with aiFreeScene.
    aiCopyScene(&scene, &copy);
    aiNode *oldRoot = copy->mRootNode;
    // `transform` is multiplied on the left, so it acts after the old root's own transform and on
    // the scene as a whole.
    oldRoot->mTransformation = transform * oldRoot->mTransformation;
    copy->mRootNode = new aiNode("Converted");
    addChildren(copy->mRootNode, {oldRoot});
    return copy;
}

// An unreadable file gives empty bytes and no error of its own. In write() the checks on the
// contents then fail: empty bytes hold no FBX record and none of the COLLADA strings.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the file's contents. A write that accepts fewer bytes than given counts as a failure
// too.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// The FBX exporter says Y up; a Z-up file says so in its GlobalSettings:
// UpAxis 2, FrontAxis 1 with sign -1 (3ds Max's axes). Each setting is a
// P record: the name, three type strings and then the 'I' int32 value.
template <typename T>
bool setFbxSetting(QByteArray &bytes, const QByteArray &name, char type, T value)
{
    const QByteArray key = name;
    int at = 0;
    // The name can also turn up inside a longer one: a search for "UpAxis" stops at "UpAxisSign"
    // as well. The length stored before the string tells them apart, 6 against 10, and the search
    // goes on after a mismatch.
    while ((at = bytes.indexOf(key, at)) >= 0) {
        // The string record is a 'S', a uint32 length, then the name.
        if (at >= 5 && bytes[at - 5] == 'S'
            && qFromLittleEndian<quint32>(bytes.constData() + at - 4) == quint32(key.size())) {
            int p = at + key.size();
            // Steps over the three type strings, each a 'S', four length bytes and the text.
            // Strings of 3, 7 and 0 bytes move p by 8 + 12 + 5 = 25, to the type byte of the
            // value.
            for (int s = 0; s < 3; ++s) {
                if (p + 5 > bytes.size() || bytes[p] != 'S')
                    return false;
                p += 5 + int(qFromLittleEndian<quint32>(bytes.constData() + p + 1));
            }
            if (p + 1 + int(sizeof(T)) > bytes.size() || bytes[p] != type)
                return false;
            // The new value has the same size as the old one, so nothing in the file moves and the
            // records' end offsets stay right. The first matching record is the one changed.
            std::memcpy(bytes.data() + p + 1, &value, sizeof(T)); // little-endian hosts only
            return true;
        }
        at += key.size();
    }
    return false;
}

// Assimp 5.2's binary FBX exporter ends no list of nested records with the
// null record that FBX puts there (25 zero bytes in a 7.5 file), which its
// own reader then refuses ("block offset is out of range"). Writes the
// records again, each list of children ended by its null record and every
// end offset moved along.
struct FbxRecord
{
    // The properties stay as raw bytes, since they are copied through unread. End offsets are not
    // kept, because writeFbxRecord() works them out again.
    QByteArray name;
    quint64 propertyCount = 0;
    QByteArray properties;
    std::vector<FbxRecord> children;
};

constexpr int fbxHeaderSize = 27;
// The end offset, property count and property length take 8 bytes each and the name's length one:
// 25 in all. A null record is such a header with nothing after it.
constexpr int fbxRecordHeaderSize = 25;

// The record at `at`, or false at a null record or a record that does not fit.
bool readFbxRecord(const QByteArray &bytes, qint64 &at, FbxRecord &record)
{
    if (at + fbxRecordHeaderSize > bytes.size())
        return false;
    // Header layout: end offset at byte 0, property count at 8, length of the properties in bytes
    // at 16, length of the name at 24. The end offset counts from the start of the file, not of
    // the record.
    const char *p = bytes.constData() + at;
    const quint64 end = qFromLittleEndian<quint64>(p);
    const quint64 propertyLength = qFromLittleEndian<quint64>(p + 16);
    const int nameLength = quint8(p[24]);
    // `at` moves past a null record but stays put when a record does not fit. Both return false,
    // and repairFbxNullRecords() tells them apart by whether `at` moved.
    if (end == 0) {
        at += fbxRecordHeaderSize;
        return false;
    }
    // The record must end inside the file and have room for its own header, name and properties.
    // An accepted record thus moves `at` forward by at least 25 bytes, which keeps the loops over
    // records from standing still.
    if (end > quint64(bytes.size()) || at + fbxRecordHeaderSize + nameLength + qint64(propertyLength) > qint64(end))
        return false;
    record.propertyCount = qFromLittleEndian<quint64>(p + 8);
    record.name = bytes.mid(int(at) + fbxRecordHeaderSize, nameLength);
    record.properties = bytes.mid(int(at) + fbxRecordHeaderSize + nameLength, int(propertyLength));
    qint64 child = at + fbxRecordHeaderSize + nameLength + qint64(propertyLength);
    // What lies between the properties and the end offset is the list of children. A null record
    // found there ends the loop and is not stored, as the writer adds its own.
    while (child < qint64(end)) {
        FbxRecord nested;
        if (!readFbxRecord(bytes, child, nested))
            break;
        record.children.push_back(std::move(nested));
    }
    at = qint64(end);
    return true;
}

// Appends the record and, recursively, its children. `out` must hold the file from its first byte
// on, because its size serves as the absolute end offset.
void writeFbxRecord(const FbxRecord &record, QByteArray &out)
{
    const int start = out.size();
    // Room for the header, filled in at the end: the end offset is known only once the children
    // and their null record are written. A childless record at 27 with a 1-byte name and 13 bytes
    // of properties ends at 27 + 25 + 1 + 13 = 66.
    out.append(QByteArray(fbxRecordHeaderSize, '\0'));
    out.append(record.name);
    out.append(record.properties);
    for (const FbxRecord &child : record.children)
        writeFbxRecord(child, out);
    if (!record.children.empty())
        out.append(QByteArray(fbxRecordHeaderSize, '\0'));
    // Taken only after the last append, since appending can move the array's data and leave an
    // earlier pointer dangling.
    char *p = out.data() + start;
    qToLittleEndian<quint64>(quint64(out.size()), p);
    qToLittleEndian<quint64>(record.propertyCount, p + 8);
    qToLittleEndian<quint64>(quint64(record.properties.size()), p + 16);
    p[24] = char(record.name.size());
}

// Reads the whole list of records before writing any, and replaces `bytes` only on success; on
// failure they are unchanged.
bool repairFbxNullRecords(QByteArray &bytes)
{
    qint64 at = fbxHeaderSize;
    std::vector<FbxRecord> records;
    for (;;) {
        FbxRecord record;
        const qint64 before = at;
        if (!readFbxRecord(bytes, at, record)) {
            // No movement means a record that does not fit, so the file is refused. Otherwise the
            // null record that closes the top-level list was reached, the normal way out.
            if (at == before)
                return false;
            break;
        }
        records.push_back(std::move(record));
    }
    QByteArray out = bytes.left(fbxHeaderSize);
    for (const FbxRecord &record : records)
        writeFbxRecord(record, out);
    // The null record that ends the file's records, and the footer.
    out.append(bytes.mid(int(at) - fbxRecordHeaderSize));
    bytes = out;
    return true;
}

// The typed parameter fixes the size of the value copied into the file: a plain 2 passed here is
// stored as four bytes, matching the type 'I'.
bool setFbxIntSetting(QByteArray &bytes, const QByteArray &name, qint32 value)
{
    return setFbxSetting(bytes, name, 'I', value);
}

// As for the integers, but the value takes the eight bytes of a double, and the record must have
// type 'D'.
bool setFbxDoubleSetting(QByteArray &bytes, const QByteArray &name, double value)
{
    return setFbxSetting(bytes, name, 'D', value);
}

} // namespace

// Lists the formats in the order of the enum. A format added there has to be added here too, or
// callers that loop over this list will not see it.
QList<Format> allFormats()
{
    return {Format::Glb, Format::Gltf, Format::Obj, Format::Ply, Format::PlyBinary,
            Format::Stl, Format::StlBinary, Format::Fbx, Format::FbxZUp, Format::FbxMetres,
            Format::Collada, Format::ColladaZUp, Format::ColladaCentimetres};
}

// Distinct for each format, unlike suffix(), where variants of one file type share a result. The
// empty string after the switch is reached only by a value outside the enum.
QString formatName(Format format)
{
    switch (format) {
    case Format::Glb: return QStringLiteral("glb");
    case Format::Gltf: return QStringLiteral("gltf");
    case Format::Obj: return QStringLiteral("obj");
    case Format::Ply: return QStringLiteral("ply text");
    case Format::PlyBinary: return QStringLiteral("ply binary");
    case Format::Stl: return QStringLiteral("stl text");
    case Format::StlBinary: return QStringLiteral("stl binary");
    case Format::Fbx: return QStringLiteral("fbx");
    case Format::FbxZUp: return QStringLiteral("fbx z-up");
    case Format::FbxMetres: return QStringLiteral("fbx metres");
    case Format::Collada: return QStringLiteral("collada");
    case Format::ColladaZUp: return QStringLiteral("collada z-up");
    case Format::ColladaCentimetres: return QStringLiteral("collada centimetres");
    }
    return {};
}

QString suffix(Format format)
{
    switch (format) {
    case Format::Glb: return QStringLiteral("glb");
    case Format::Gltf: return QStringLiteral("gltf");
    case Format::Obj: return QStringLiteral("obj");
    case Format::Ply:
    case Format::PlyBinary: return QStringLiteral("ply");
    case Format::Stl:
    case Format::StlBinary: return QStringLiteral("stl");
    case Format::Fbx:
    case Format::FbxZUp:
    case Format::FbxMetres: return QStringLiteral("fbx");
    case Format::Collada:
    case Format::ColladaZUp:
    case Format::ColladaCentimetres: return QStringLiteral("dae");
    }
    return {};
}

// Formats not listed fall under Nodes, so a new one that loses its nodes needs a case of its own.
Keeps keeps(Format format)
{
    switch (format) {
    case Format::Obj: return Keeps::Groups;
    case Format::Ply:
    case Format::PlyBinary:
    case Format::Stl:
    case Format::StlBinary: return Keeps::OneMesh;
    default: return Keeps::Nodes;
    }
}

// write() turns the scene when the z of this axis is not 0, so the answer decides the geometry as
// well as describing it. Formats not listed count as Y up.
QVector3D upAxis(Format format)
{
    switch (format) {
    case Format::Ply:
    case Format::PlyBinary:
    case Format::Stl:
    case Format::StlBinary:
    case Format::FbxZUp:
    case Format::ColladaZUp: return QVector3D(0, 0, 1);
    default: return QVector3D(0, 1, 0);
    }
}

// write() scales the scene by this factor: the cube of side 1 becomes 100 units wide in Fbx and
// stays 1 unit wide in FbxMetres.
float unitsPerMetre(Format format)
{
    return format == Format::Fbx || format == Format::FbxZUp || format == Format::ColladaCentimetres
        ? 100.0f : 1.0f;
}

// The node's translation lifts the cube, whose mesh is centred at the origin, so it spans y from
// 0.5 to 1.5. cubeCenter() repeats that translation.
std::unique_ptr<aiScene> cube()
{
    auto scene = newScene({boxMesh("CubeMesh", 1.0f)}, {colourMaterial("CubeColour", cubeColor())});
    addChildren(scene->mRootNode, {meshNode("Cube", 0, translation(0, 1, 0))});
    return scene;
}

QVector3D cubeCenter()
{
    return QVector3D(0, 1, 0);
}

QVector3D cubeColor()
{
    // The three channels differ, so a reader that swaps two of them gives another colour.
    return QVector3D(0.75f, 0.25f, 0.125f);
}

std::unique_ptr<aiScene> namedNodes()
{
    auto scene = newScene({boxMesh("BaseMesh", 1), boxMesh("ArmMesh", 1), boxMesh("HandMesh", 1)},
                          {colourMaterial("Grey", QVector3D(0.5f, 0.5f, 0.5f))});
    // The rotation is on the right and so acts first: the arm turns about its own origin and is
    // then moved to x = 3.
    aiNode *arm = meshNode("Arm", 1, translation(3, 0, 0) * rotationY(90));
    // Hand's offset lies along Y, the axis Arm turns about, so the turn leaves it alone and Hand
    // ends up at (3, 0, 0) + (0, 2, 0) = (3, 2, 0). The scale shrinks its cube to side 0.5 without
    // moving its centre.
    addChildren(arm, {meshNode("Hand", 2, translation(0, 2, 0) * scaling(0.5f))});
    addChildren(scene->mRootNode, {meshNode("Base", 0, aiMatrix4x4()), arm});
    return scene;
}

QStringList namedNodesNames()
{
    return {QStringLiteral("Base"), QStringLiteral("Arm"), QStringLiteral("Hand")};
}

QList<QVector3D> namedNodesCenters()
{
    return {QVector3D(0, 0, 0), QVector3D(3, 0, 0), QVector3D(3, 2, 0)};
}

std::unique_ptr<aiScene> objectGrid(int count)
{
    std::vector<aiMesh *> meshes;
    std::vector<aiNode *> nodes;
    // The smallest square that holds `count` objects. For 10 it is 4 wide, and object 9 stands at
    // x = 9 % 4 = 1, z = 9 / 4 = 2. With a count of 0 the loop never runs, so nothing is divided
    // by this side.
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "Object " + QByteArray::number(i);
        // Each object gets a mesh of its own, and mesh i belongs to node i.
        meshes.push_back(boxMesh((name + " mesh").constData(), 0.5f));
        nodes.push_back(meshNode(name.constData(), unsigned(i),
                                 translation(float(i % side), 0, float(i / side))));
    }
    auto scene = newScene(meshes, {colourMaterial("Grey", QVector3D(0.5f, 0.5f, 0.5f))});
    addChildren(scene->mRootNode, nodes);
    return scene;
}

int triangleGridCount(int triangles)
{
    // Must round just as triangleGrid() does. For 10 triangles, 5 quads are needed, the root 2.24
    // rounds up to 3 per side, and the grid has 2 * 3 * 3 = 18 triangles.
    const int quadsPerSide = int(std::ceil(std::sqrt(triangles / 2.0)));
    return 2 * quadsPerSide * quadsPerSide;
}

std::unique_ptr<aiScene> triangleGrid(int triangles)
{
    // Quads along one side, also the divisor for the texture coordinates below, so `triangles`
    // must be at least 1. Each line of quads needs one vertex more than it has quads: 3 quads per
    // side take 4 x 4 = 16 vertices.
    const unsigned int quads = unsigned(std::ceil(std::sqrt(triangles / 2.0)));
    const unsigned int row = quads + 1;
    auto *mesh = new aiMesh;
    mesh->mName = "GridMesh";
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = row * row;
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    mesh->mNormals = new aiVector3D[mesh->mNumVertices];
    mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
    mesh->mNumUVComponents[0] = 2;
    for (unsigned int z = 0; z < row; ++z) {
        for (unsigned int x = 0; x < row; ++x) {
            const unsigned int v = z * row + x;
            const float u = float(x) / float(quads), w = float(z) / float(quads);
            // u and w run from 0 to 1, which puts the corners at -5 and 5 whatever the number of
            // quads.
            mesh->mVertices[v] = aiVector3D(10 * u - 5, 0, 10 * w - 5);
            mesh->mNormals[v] = aiVector3D(0, 1, 0);
            mesh->mTextureCoords[0][v] = aiVector3D(u, w, 0);
        }
    }
    mesh->mNumFaces = 2 * quads * quads;
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    unsigned int f = 0;
    for (unsigned int z = 0; z < quads; ++z) {
        for (unsigned int x = 0; x < quads; ++x) {
            // The quad's corners: a, b on the line at z, and c, d below them on the line at z + 1.
            // With 4 vertices per line, the quad at x = 1, z = 1 has 5, 6, 9 and 10, giving
            // triangles 5, 9, 6 and 6, 9, 10.
            const unsigned int a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Counter-clockwise seen from +Y.
            const unsigned int corners[2][3] = {{a, c, b}, {b, c, d}};
            for (const auto &t : corners) {
                aiFace &face = mesh->mFaces[f++];
                face.mNumIndices = 3;
                face.mIndices = new unsigned int[3]{t[0], t[1], t[2]};
            }
        }
    }
    auto scene = newScene({mesh}, {colourMaterial("Grey", QVector3D(0.5f, 0.5f, 0.5f))});
    addChildren(scene->mRootNode, {meshNode("Grid", 0, aiMatrix4x4())});
    return scene;
}

QString cardTextureName()
{
    return QStringLiteral("card.png");
}

QVector3D cardColor()
{
    return QVector3D(0.5f, 1.0f, 0.25f);
}

QImage cardImage()
{
    QImage image(4, 2, QImage::Format_RGBA8888);
    const QRgb colours[8] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                             qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 255),
                             qRgba(0, 0, 0, 128)};
    // Index i runs along the top row first: colour 5 lands at column 1, row 1. The last pixel is
    // half transparent, so the image needs a format with alpha.
    for (int i = 0; i < 8; ++i)
        image.setPixel(i % 4, i / 4, colours[i]);
    return image;
}

QByteArray cardPng()
{
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the PNG is made in memory with no temporary
    // file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cardImage().save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<aiScene> texturedCard(Texture texture)
{
    auto *mesh = new aiMesh;
    mesh->mName = "CardMesh";
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = 4;
    mesh->mVertices = new aiVector3D[4]{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->mNormals = new aiVector3D[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // v grows with y, as in assimp's convention of a texture origin at the lower left, so the
    // image's top row lies along the card's upper edge.
    mesh->mTextureCoords[0] = new aiVector3D[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh->mNumUVComponents[0] = 2;
    mesh->mNumFaces = 2;
    mesh->mFaces = new aiFace[2];
    for (unsigned int t = 0; t < 2; ++t) {
        mesh->mFaces[t].mNumIndices = 3;
        mesh->mFaces[t].mIndices = new unsigned int[3]{0, 1 + t, 2 + t};
    }
    aiMaterial *material = colourMaterial("Card", cardColor());
    // "*0" is assimp's way to name the scene's first embedded texture. External and Missing store
    // the same file name and differ only in the marker set below.
    const aiString path(texture == Texture::Embedded ? std::string("*0")
                                                     : cardTextureName().toStdString());
    material->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
    material->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_BASE_COLOR, 0));
    auto scene = newScene({mesh}, {material});
    addChildren(scene->mRootNode, {meshNode("Card", 0, aiMatrix4x4())});
    if (texture == Texture::Embedded) {
        const QByteArray png = cardPng();
        auto *embedded = new aiTexture;
        // With a height of 0, assimp takes the texture as a compressed image file and the width as
        // its size in bytes, not pixels. The format hint then names the file type.
        embedded->mWidth = unsigned(png.size());
        embedded->mHeight = 0;
        std::strcpy(embedded->achFormatHint, "png");
        embedded->pcData = reinterpret_cast<aiTexel *>(new char[png.size()]);
        std::memcpy(embedded->pcData, png.constData(), size_t(png.size()));
        scene->mNumTextures = 1;
        scene->mTextures = new aiTexture *[1]{embedded};
    } else if (texture == Texture::External) {
        // A marker the writer sees: the image goes beside the file.
        scene->mMetaData = aiMetadata::Alloc(1);
        scene->mMetaData->Set(0, "ModelFilesExternalImage", true);
    }
    return scene;
}

// `error` must not be null, since the failure paths write to it. It is left untouched on success.
bool write(const aiScene &scene, Format format, const QString &path, QString *error)
{
    // Scaled first, then turned. For FbxZUp the point (0, 1, 0) becomes (0, 100, 0) and then (0,
    // 0, 100).
    aiMatrix4x4 convert = scaling(unitsPerMetre(format));
    if (upAxis(format).z() != 0)
        convert = yUpToZUp() * convert;
    // Indexed by the enum's value, so the entries must keep the order of Format. Variants with the
    // same id come out of the same exporter and differ by the conversion above and the patches
    // below.
    static const char *const ids[] = {"glb2", "gltf2", "obj", "ply", "plyb", "stl", "stlb",
                                      "fbx", "fbx", "fbx", "collada", "collada", "collada"};
    aiScene *converted = convertedCopy(scene, convert);
    Assimp::Exporter exporter;
    const aiReturn result = exporter.Export(converted, ids[int(format)],
                                            QFile::encodeName(path).toStdString());
    // Freed before the result is looked at, so the failure path does not leak the copy.
    aiFreeScene(converted);
    if (result != aiReturn_SUCCESS) {
        *error = QString::fromStdString(exporter.GetErrorString());
        return false;
    }
    // The patches are made in memory and saved once at the end. When one of them fails, the file
    // stays on disk as the exporter wrote it, so a false result does not mean that there is no
    // file.
    if (format == Format::Fbx || format == Format::FbxZUp || format == Format::FbxMetres) {
        QByteArray bytes = readAll(path);
        if (!repairFbxNullRecords(bytes)) {
            *error = QStringLiteral("the FBX exporter's records do not read");
            return false;
        }
        if (format == Format::FbxZUp
            && (!setFbxIntSetting(bytes, "UpAxis", 2) || !setFbxIntSetting(bytes, "FrontAxis", 1)
            || !setFbxIntSetting(bytes, "FrontAxisSign", -1))) {
            *error = QStringLiteral("the FBX file's axis settings were not found");
            return false;
        }
        // Only the declared unit changes here: the geometry was exported at scale 1, and the
        // factor of 100 centimetres per unit says that those units are metres.
        if (format == Format::FbxMetres && !setFbxDoubleSetting(bytes, "UnitScaleFactor", 100.0)) {
            *error = QStringLiteral("the FBX file's UnitScaleFactor was not found");
            return false;
        }
        if (!writeAll(path, bytes)) {
            *error = QStringLiteral("cannot write the FBX file again");
            return false;
        }
    }
    if (format == Format::ColladaZUp) {
        QByteArray bytes = readAll(path);
        const QByteArray yUp = "<up_axis>Y_UP</up_axis>";
        // The coordinates are already turned, and replace() does nothing when the text is absent.
        // Without this check the file could hold Z-up geometry and still claim Y up.
        if (!bytes.contains(yUp)) {
            *error = QStringLiteral("the COLLADA file has no <up_axis>Y_UP</up_axis>");
            return false;
        }
        bytes.replace(yUp, "<up_axis>Z_UP</up_axis>");
        if (!writeAll(path, bytes)) {
            *error = QStringLiteral("cannot write the COLLADA file again");
            return false;
        }
    }
    if (format == Format::ColladaCentimetres) {
        QByteArray bytes = readAll(path);
        const QByteArray metres = "meter=\"1\"";
        // Likewise, the geometry is already 100 times larger, and a unit left at 1 metre would
        // make the model 100 times too big.
        if (!bytes.contains(metres)) {
            *error = QStringLiteral("the COLLADA file has no <unit meter=\"1\">");
            return false;
        }
        bytes.replace(metres, "meter=\"0.01\"");
        if (!writeAll(path, bytes)) {
            *error = QStringLiteral("cannot write the COLLADA file again");
            return false;
        }
    }
    bool external = false;
    // Looks at the caller's scene, as the converted copy is gone by now. Get leaves `external`
    // false when the key is absent, so scenes without the marker write no image.
    if (scene.mMetaData && scene.mMetaData->Get("ModelFilesExternalImage", external) && external) {
        // The image goes into the model's own directory under a fixed name, so cards written to
        // the same directory share one image file.
        const QString imagePath = QFileInfo(path).dir().filePath(cardTextureName());
        if (!writeAll(imagePath, cardPng())) {
            *error = QStringLiteral("cannot write the card's image");
            return false;
        }
    }
    return true;
}

} // namespace modelfiles

#include "model/ModelImporter.h"

#include "model/ImportProgress.h"
#include "model/ModelFileSystem.h"
#include "model/ModelImages.h"
#include "model/ModelSniffer.h"
#include "model/PositionWeld.h"
#include "model/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace {

// The largest model file, and each file it brings in (a .bin, a .mtl), that
// is read: assimp holds a whole file in memory and several times that in
// what it builds from it, in a child that runs under a memory limit.
constexpr qint64 fileSizeLimit = qint64(1) << 30;
// The share of the progress that assimp's reading and post-processing take;
// turning its scene into the model takes the rest.
constexpr double assimpShare = 0.9;

QString noTriangles()
{
    return QCoreApplication::translate("ModelImporter", "the file holds no triangles to draw");
}

QMatrix4x4 toQt(const aiMatrix4x4 &m)
{
    // clang-format off
    return QMatrix4x4(m.a1, m.a2, m.a3, m.a4,
                      m.b1, m.b2, m.b3, m.b4,
                      m.c1, m.c2, m.c3, m.c4,
                      m.d1, m.d2, m.d3, m.d4);
    // clang-format on
}

// Z up to the viewer's Y up: (x, y, z) -> (x, z, -y).
QMatrix4x4 zUpToYUp()
{
    // clang-format off
    return QMatrix4x4(1,  0, 0, 0,
                      0,  0, 1, 0,
                      0, -1, 0, 0,
                      0,  0, 0, 1);
    // clang-format on
}

template <typename T> bool metadataValue(const aiMetadata *metadata, const char *key, T &value)
{
    return metadata && metadata->Get(key, value);
}

// FBX says its axes and unit in its GlobalSettings, which assimp 5.2 passes
// on as metadata and applies to nothing: the file's right (CoordAxis), up
// (UpAxis) and front (FrontAxis) axes, each with a sign, become the viewer's
// +X, +Y and +Z; UnitScaleFactor is the file's unit in centimetres.
// AI_CONFIG_FBX_CONVERT_TO_M changes nothing in 5.2 (tried on a centimetre
// file), so the scale is applied here.
QMatrix4x4 fbxConversion(const aiMetadata *metadata)
{
    QMatrix4x4 axes;
    int up = 1, upSign = 1, front = 2, frontSign = 1, coord = 0, coordSign = 1;
    metadataValue(metadata, "UpAxis", up);
    metadataValue(metadata, "UpAxisSign", upSign);
    metadataValue(metadata, "FrontAxis", front);
    metadataValue(metadata, "FrontAxisSign", frontSign);
    metadataValue(metadata, "CoordAxis", coord);
    metadataValue(metadata, "CoordAxisSign", coordSign);
    const auto valid = [](int axis) { return axis >= 0 && axis <= 2; };
    if (valid(up) && valid(front) && valid(coord) && up != front && up != coord && front != coord) {
        axes.fill(0.0f);
        axes(0, coord) = coordSign < 0 ? -1.0f : 1.0f;
        axes(1, up) = upSign < 0 ? -1.0f : 1.0f;
        axes(2, front) = frontSign < 0 ? -1.0f : 1.0f;
        axes(3, 3) = 1.0f;
    }
    float unitFloat = 1.0f;
    double unit = 1.0;
    if (metadataValue(metadata, "UnitScaleFactor", unitFloat))
        unit = unitFloat;
    else
        metadataValue(metadata, "UnitScaleFactor", unit);
    if (!std::isfinite(unit) || unit <= 0.0)
        unit = 1.0;
    QMatrix4x4 scale;
    scale.scale(float(unit / 100.0));
    return axes * scale;
}

// The file's axes and units to the viewer's: glTF is Y up in metres by its
// format's definition and OBJ by custom; assimp turns COLLADA's <up_axis> and
// <unit> into its root node already; STL and PLY say nothing, and Z up is
// what scanners and 3D printing write.
QMatrix4x4 conversionFor(ModelSniffer::Kind kind, const aiScene &scene)
{
    switch (kind) {
    case ModelSniffer::Kind::Ply:
    case ModelSniffer::Kind::StlBinary:
    case ModelSniffer::Kind::StlText:
        return zUpToYUp();
    case ModelSniffer::Kind::FbxBinary:
    case ModelSniffer::Kind::FbxText:
        return fbxConversion(scene.mMetaData);
    default:
        return QMatrix4x4();
    }
}

// A mesh with a vertex of its own for every corner of every face, as assimp
// reads STL and OBJ.
bool hasTriangleSoup(const aiScene &scene)
{
    for (unsigned int index = 0; index < scene.mNumMeshes; ++index) {
        const aiMesh &mesh = *scene.mMeshes[index];
        if (mesh.mNumFaces > 1 && mesh.mNumVertices >= 3 * mesh.mNumFaces)
            return true;
    }
    return false;
}

// Assimp's message in one line, without the file's name, which the caller
// adds.
QString assimpProblem(const char *error, const QStringList &names)
{
    QString message = QString::fromLocal8Bit(error).simplified();
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        message.replace(QLatin1Char('"') + name + QLatin1Char('"'), QStringLiteral("the file"));
        message.replace(name, QStringLiteral("the file"));
    }
    if (message.isEmpty())
        message = QCoreApplication::translate("ModelImporter", "assimp gives no reason");
    return message;
}

QVector4D baseColorOf(const aiMaterial &material)
{
    aiColor4D colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (material.Get(AI_MATKEY_BASE_COLOR, colour) != AI_SUCCESS) {
        if (material.Get(AI_MATKEY_COLOR_DIFFUSE, colour) != AI_SUCCESS)
            colour = aiColor4D(1.0f, 1.0f, 1.0f, 1.0f);
        float opacity = 1.0f;
        if (material.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && std::isfinite(opacity))
            colour.a = std::clamp(opacity, 0.0f, 1.0f);
    }
    return QVector4D(colour.r, colour.g, colour.b, colour.a);
}

QString baseColorTextureOf(const aiMaterial &material)
{
    aiString path;
    if (material.GetTextureCount(aiTextureType_BASE_COLOR) > 0 &&
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &path) == AI_SUCCESS && path.length > 0)
        return QString::fromUtf8(path.C_Str());
    if (material.GetTextureCount(aiTextureType_DIFFUSE) > 0 &&
        material.GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS && path.length > 0)
        return QString::fromUtf8(path.C_Str());
    return {};
}

// The mesh's triangles as the model's mesh, or false when it has none.
bool convertMesh(const aiMesh &from, ModelData::Mesh &to)
{
    for (unsigned int f = 0; f < from.mNumFaces; ++f) {
        const aiFace &face = from.mFaces[f];
        if (face.mNumIndices == 3)
            to.indices.insert(to.indices.end(), face.mIndices, face.mIndices + 3);
    }
    if (to.indices.empty() || from.mNumVertices == 0)
        return false;
    const size_t count = from.mNumVertices;
    to.positions.resize(count * 3);
    to.normals.assign(count * 3, 0.0f);
    QVector3D minimum(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::max());
    QVector3D maximum = -minimum;
    for (size_t v = 0; v < count; ++v) {
        const aiVector3D &p = from.mVertices[v];
        to.positions[v * 3] = p.x;
        to.positions[v * 3 + 1] = p.y;
        to.positions[v * 3 + 2] = p.z;
        const QVector3D q(p.x, p.y, p.z);
        minimum = QVector3D(std::min(minimum.x(), q.x()), std::min(minimum.y(), q.y()),
                            std::min(minimum.z(), q.z()));
        maximum = QVector3D(std::max(maximum.x(), q.x()), std::max(maximum.y(), q.y()),
                            std::max(maximum.z(), q.z()));
        if (from.mNormals) {
            to.normals[v * 3] = from.mNormals[v].x;
            to.normals[v * 3 + 1] = from.mNormals[v].y;
            to.normals[v * 3 + 2] = from.mNormals[v].z;
        }
    }
    to.minimum = minimum;
    to.maximum = maximum;
    if (from.mTextureCoords[0]) {
        to.texCoords.resize(count * 2);
        for (size_t v = 0; v < count; ++v) {
            to.texCoords[v * 2] = from.mTextureCoords[0][v].x;
            to.texCoords[v * 2 + 1] = from.mTextureCoords[0][v].y;
        }
    }
    if (from.mColors[0]) {
        to.colors.resize(count * 4);
        for (size_t v = 0; v < count; ++v) {
            const aiColor4D &c = from.mColors[0][v];
            to.colors[v * 4] = c.r;
            to.colors[v * 4 + 1] = c.g;
            to.colors[v * 4 + 2] = c.b;
            to.colors[v * 4 + 3] = c.a;
        }
    }
    to.shellNormals = PositionWeld::shellNormals(to.positions, to.normals);
    return true;
}

void growBounds(ModelData &model, const ModelData::Mesh &mesh, bool first)
{
    for (int corner = 0; corner < 8; ++corner) {
        const QVector3D local((corner & 1) ? mesh.maximum.x() : mesh.minimum.x(),
                              (corner & 2) ? mesh.maximum.y() : mesh.minimum.y(),
                              (corner & 4) ? mesh.maximum.z() : mesh.minimum.z());
        const QVector3D p = mesh.transform.map(local);
        if (first && corner == 0) {
            model.minimum = model.maximum = p;
            continue;
        }
        model.minimum =
            QVector3D(std::min(model.minimum.x(), p.x()), std::min(model.minimum.y(), p.y()),
                      std::min(model.minimum.z(), p.z()));
        model.maximum =
            QVector3D(std::max(model.maximum.x(), p.x()), std::max(model.maximum.y(), p.y()),
                      std::max(model.maximum.z(), p.z()));
    }
}

std::unique_ptr<ModelData> convertScene(const aiScene &scene, const QMatrix4x4 &conversion,
                                        const QString &folder)
{
    auto model = std::make_unique<ModelData>();
    // Depth first in the file's order, without recursion: a file may nest
    // its nodes deeper than the stack goes.
    struct Pending
    {
        const aiNode *node;
        QMatrix4x4 parent;
    };
    std::vector<Pending> stack;
    if (scene.mRootNode)
        stack.push_back({scene.mRootNode, conversion});
    std::vector<bool> materialUsed(scene.mNumMaterials, false);
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        const aiNode &node = *pending.node;
        const QMatrix4x4 world = pending.parent * toQt(node.mTransformation);
        for (unsigned int i = 0; i < node.mNumMeshes; ++i) {
            const aiMesh *from = scene.mMeshes[node.mMeshes[i]];
            ModelData::Mesh mesh;
            if (!convertMesh(*from, mesh))
                continue;
            mesh.name = QString::fromUtf8(node.mName.C_Str());
            if (mesh.name.isEmpty())
                mesh.name = QString::fromUtf8(from->mName.C_Str());
            mesh.transform = world;
            if (from->mMaterialIndex < scene.mNumMaterials) {
                mesh.material = int(from->mMaterialIndex);
                materialUsed[from->mMaterialIndex] = true;
            }
            growBounds(*model, mesh, model->meshes.empty());
            model->meshes.push_back(std::move(mesh));
        }
        for (unsigned int c = node.mNumChildren; c-- > 0;)
            stack.push_back({node.mChildren[c], world});
    }

    ModelImages images(scene, folder);
    for (unsigned int m = 0; m < scene.mNumMaterials; ++m) {
        ModelData::Material material;
        material.baseColor = baseColorOf(*scene.mMaterials[m]);
        if (materialUsed[m])
            material.image = images.imageFor(baseColorTextureOf(*scene.mMaterials[m]));
        model->materials.push_back(material);
    }
    model->images = images.takeImages();
    model->warnings = images.warnings();
    return model;
}

} // namespace

std::unique_ptr<ModelData> ModelImporter::read(const QString &path, QString *problem,
                                               const Progress &progress)
{
    QString ignored;
    if (!problem)
        problem = &ignored;
    if (progress)
        progress(0.0);

    // What the file holds decides the reader.
    qint64 size = 0;
    const int fd = RegularFile::open(path, fileSizeLimit, &size, problem);
    if (fd < 0)
        return nullptr;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *problem = QCoreApplication::translate("ModelImporter", "the file cannot be read: %1")
                       .arg(file.errorString());
        return nullptr;
    }
    if (size == 0) {
        *problem = QCoreApplication::translate("ModelImporter", "the file is empty");
        return nullptr;
    }
    ModelSniffer::Result sniffed;
    if (uchar *mapped = file.map(0, size)) {
        sniffed = ModelSniffer::sniff(reinterpret_cast<const char *>(mapped), size);
        file.unmap(mapped);
    } else {
        const QByteArray bytes = file.readAll();
        if (bytes.size() != size) {
            *problem = QCoreApplication::translate("ModelImporter", "the file cannot be read: %1")
                           .arg(file.errorString());
            return nullptr;
        }
        sniffed = ModelSniffer::sniff(bytes.constData(), size);
    }
    file.close();
    if (sniffed.kind == ModelSniffer::Kind::Unknown) {
        *problem = sniffed.problem.isEmpty() ? ModelSniffer::unsupported() : sniffed.problem;
        return nullptr;
    }

    // Assimp picks its reader by the name's extension, so it is given the
    // file under a name with the extension of what the file holds.
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    const QString extension = QLatin1String(ModelSniffer::assimpExtension(sniffed.kind));
    std::string assimpPath = QFile::encodeName(absolute).toStdString();
    if (info.suffix().compare(extension, Qt::CaseInsensitive) != 0)
        assimpPath += "." + extension.toStdString();

    Assimp::Importer importer;
    importer.SetIOHandler(new ModelFileSystem(assimpPath, absolute, fileSizeLimit));
    importer.SetProgressHandler(new ImportProgress(progress, assimpShare));
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    const unsigned int steps = aiProcess_ValidateDataStructure | aiProcess_Triangulate |
                               aiProcess_SortByPType | aiProcess_GenSmoothNormals;
    const aiScene *scene = importer.ReadFile(assimpPath, steps);
    // Joining costs more than reading on a large indexed mesh (glTF's, PLY's,
    // three times the time and memory on a million triangles), where it finds
    // nothing to join: only triangle soup (STL, OBJ) is joined.
    if (scene && hasTriangleSoup(*scene))
        scene = importer.ApplyPostProcessing(aiProcess_JoinIdenticalVertices);
    if (!scene) {
        // SortByPType removed every mesh: points and lines only.
        if (std::strstr(importer.GetErrorString(), "No meshes remaining")) {
            *problem = noTriangles();
            return nullptr;
        }
        *problem =
            QCoreApplication::translate("ModelImporter", "the %1 file does not read: %2")
                .arg(ModelSniffer::name(sniffed.kind),
                     assimpProblem(importer.GetErrorString(), {QString::fromStdString(assimpPath),
                                                               absolute, path, info.fileName()}));
        return nullptr;
    }

    std::unique_ptr<ModelData> model =
        convertScene(*scene, conversionFor(sniffed.kind, *scene), info.absolutePath());
    if (model->meshes.empty()) {
        *problem = noTriangles();
        return nullptr;
    }
    if (progress)
        progress(1.0);
    return model;
}

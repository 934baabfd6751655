#include "ColladaMeshFile.h"
#include "geometry/ColladaLoader.h"

#include <QFile>
#include <QtTest>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

// Assimp, a COLLADA reader that shares nothing with ours, must see the same
// triangles in every model file as the viewer's loader and the tests' own
// reader; unlike those two, it follows the inputs' offsets, the polygon sizes
// and the up axis that a file declares. Assimp keeps the file's Z-up
// coordinates in the vertices and puts the turn to Y up into the root node's
// transform, so its vertices are compared after the transform of the node
// that holds the mesh, and its normals after that transform's rotation.
namespace {

struct MeshInScene
{
    const aiMesh *mesh = nullptr;
    aiMatrix4x4 transform;
};

MeshInScene findMesh(const aiScene *scene, const aiNode *node, const aiMatrix4x4 &parent)
{
    const aiMatrix4x4 transform = parent * node->mTransformation;
    if (node->mNumMeshes > 0)
        return MeshInScene{scene->mMeshes[node->mMeshes[0]], transform};
    for (unsigned int i = 0; i < node->mNumChildren; ++i) {
        const MeshInScene found = findMesh(scene, node->mChildren[i], transform);
        if (found.mesh)
            return found;
    }
    return MeshInScene{};
}

QVector3D toQt(const aiVector3D &v)
{
    return QVector3D(v.x, v.y, v.z);
}

// One triangle corner in scene axes; texture coordinates carry z = 0.
struct Corner
{
    QVector3D position;
    QVector3D normal;
    QVector3D texCoord;
};

QVector<Corner> assimpCorners(const QByteArray &bytes)
{
    Assimp::Importer importer;
    const aiScene *scene =
        importer.ReadFileFromMemory(bytes.constData(), size_t(bytes.size()), 0, "dae");
    if (!scene || scene->mNumMeshes != 1)
        return {};
    const MeshInScene found = findMesh(scene, scene->mRootNode, aiMatrix4x4());
    if (!found.mesh || !found.mesh->HasNormals() || !found.mesh->HasTextureCoords(0))
        return {};
    const aiMesh &mesh = *found.mesh;
    const aiMatrix3x3 rotation(found.transform);
    QVector<Corner> corners;
    for (unsigned int face = 0; face < mesh.mNumFaces; ++face) {
        if (mesh.mFaces[face].mNumIndices != 3)
            return {};
        for (unsigned int i = 0; i < 3; ++i) {
            const unsigned int vertex = mesh.mFaces[face].mIndices[i];
            corners.append(Corner{toQt(found.transform * mesh.mVertices[vertex]),
                                  toQt(rotation * mesh.mNormals[vertex]),
                                  toQt(mesh.mTextureCoords[0][vertex])});
        }
    }
    return corners;
}

QVector<Corner> loaderCorners(const QByteArray &bytes)
{
    const MeshArrays mesh = ColladaLoader::expand(bytes);
    QVector<Corner> corners;
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const float *p = mesh.positions.constData() + 3 * i;
        const float *n = mesh.normals.constData() + 3 * i;
        const float *t = mesh.texCoords.constData() + 2 * i;
        corners.append(Corner{QVector3D(p[0], p[1], p[2]), QVector3D(n[0], n[1], n[2]),
                              QVector3D(t[0], t[1], 0.0f)});
    }
    return corners;
}

QVector<Corner> testReaderCorners(const QString &path)
{
    ColladaMeshFile file;
    if (!file.load(path))
        return {};
    QVector<Corner> corners;
    for (const ColladaMeshFile::Corner &corner : file.corners())
        corners.append(Corner{file.positions().at(corner.position),
                              file.normals().at(corner.normal),
                              QVector3D(file.texCoords().at(corner.texCoord), 0.0f)});
    return corners;
}

bool near(const QVector3D &a, const QVector3D &b)
{
    return (a - b).length() < 1e-5f;
}

QString describe(int corner, const QVector3D &ours, const QVector3D &theirs)
{
    return QString("corner %1: ours (%2, %3, %4), assimp (%5, %6, %7)")
        .arg(corner)
        .arg(ours.x())
        .arg(ours.y())
        .arg(ours.z())
        .arg(theirs.x())
        .arg(theirs.y())
        .arg(theirs.z());
}

} // namespace

class ModelCrossCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void sameTriangles_data();
    void sameTriangles();
};

// Each model through the viewer's loader and through the tests' own reader.
void ModelCrossCheckTest::sameTriangles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("viewerLoader");
    for (const char *name : {"Ground", "House", "HouseOutline", "Tree", "TreeOutline"}) {
        QTest::addRow("%s, loader", name) << QString::fromLatin1(name) << true;
        QTest::addRow("%s, test reader", name) << QString::fromLatin1(name) << false;
    }
}

void ModelCrossCheckTest::sameTriangles()
{
    QFETCH(QString, name);
    QFETCH(bool, viewerLoader);
    const QString path = ":/Assets/Models/" + name + ".dae";
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const QVector<Corner> theirs = assimpCorners(bytes);
    QVERIFY2(!theirs.isEmpty(), "assimp finds no single triangle mesh");
    const QVector<Corner> ours = viewerLoader ? loaderCorners(bytes) : testReaderCorners(path);
    QCOMPARE(ours.size(), theirs.size());
    for (int corner = 0; corner < ours.size(); ++corner) {
        const Corner &a = ours.at(corner);
        const Corner &b = theirs.at(corner);
        QVERIFY2(near(a.position, b.position),
                 qPrintable(describe(corner, a.position, b.position)));
        QVERIFY2(near(a.normal, b.normal), qPrintable(describe(corner, a.normal, b.normal)));
        QVERIFY2(near(a.texCoord, b.texCoord),
                 qPrintable(describe(corner, a.texCoord, b.texCoord)));
    }
}

QTEST_GUILESS_MAIN(ModelCrossCheckTest)
#include "tst_modelcrosscheck.moc"

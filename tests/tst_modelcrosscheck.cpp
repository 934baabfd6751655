#include "ColladaMeshFile.h"

#include <QFile>
#include <QtTest>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

// Assimp, a COLLADA reader that shares nothing with ours, must see the same
// triangles in every model file. Assimp keeps the file's Z-up coordinates in
// the vertices and puts the turn to Y up into the root node's transform, so
// its vertices are compared after the transform of the node that holds the
// mesh, and its normals after that transform's rotation.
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

void ModelCrossCheckTest::sameTriangles_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Ground", "House", "HouseOutline", "Tree", "TreeOutline"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ModelCrossCheckTest::sameTriangles()
{
    QFETCH(QString, name);
    const QString path = ":/Assets/Models/" + name + ".dae";
    ColladaMeshFile ours;
    QVERIFY2(ours.load(path), qPrintable(ours.errorString()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    Assimp::Importer importer;
    const aiScene *scene =
        importer.ReadFileFromMemory(bytes.constData(), size_t(bytes.size()), 0, "dae");
    QVERIFY2(scene, importer.GetErrorString());
    QCOMPARE(scene->mNumMeshes, 1u);
    const MeshInScene found = findMesh(scene, scene->mRootNode, aiMatrix4x4());
    QVERIFY(found.mesh);
    const aiMesh &mesh = *found.mesh;
    QCOMPARE(int(mesh.mNumFaces), ours.triangleCount());
    QCOMPARE(int(mesh.mNumVertices), ours.corners().size());
    QVERIFY(mesh.HasNormals());
    QVERIFY(mesh.HasTextureCoords(0));

    const aiMatrix3x3 rotation(found.transform);
    for (unsigned int face = 0; face < mesh.mNumFaces; ++face) {
        QCOMPARE(mesh.mFaces[face].mNumIndices, 3u);
        for (unsigned int i = 0; i < 3; ++i) {
            const int corner = int(face * 3 + i);
            const unsigned int vertex = mesh.mFaces[face].mIndices[i];
            const ColladaMeshFile::Corner &expected = ours.corners().at(corner);
            const QVector3D position = toQt(found.transform * mesh.mVertices[vertex]);
            const QVector3D normal = toQt(rotation * mesh.mNormals[vertex]);
            const QVector3D texCoord = toQt(mesh.mTextureCoords[0][vertex]);
            const QVector3D ourPosition = ours.positions().at(expected.position);
            const QVector3D ourNormal = ours.normals().at(expected.normal);
            const QVector3D ourTexCoord(ours.texCoords().at(expected.texCoord), 0.0f);
            QVERIFY2(near(position, ourPosition),
                     qPrintable(describe(corner, ourPosition, position)));
            QVERIFY2(near(normal, ourNormal), qPrintable(describe(corner, ourNormal, normal)));
            QVERIFY2(near(texCoord, ourTexCoord),
                     qPrintable(describe(corner, ourTexCoord, texCoord)));
        }
    }
}

QTEST_GUILESS_MAIN(ModelCrossCheckTest)
#include "tst_modelcrosscheck.moc"

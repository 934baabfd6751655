// The in-process model reader: every format the viewer reads, written by
// assimp's own exporters from scenes built in code, comes back as the scene
// was built, in the viewer's axes and units; the shell's normals close the
// cube's corners; textures decode from the file and beside it, and a missing
// one leaves the base colour with a warning; and every file that is not a
// model the viewer reads is refused with its own line, without hanging or
// allocating what a hostile header asks for.
#include "ModelFiles.h"
#include "model/ImageDecoding.h"
#include "model/ModelImporter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

using modelfiles::Format;
using modelfiles::Keeps;

// Lets a Format travel in a QVariant, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace below and before the first column of
// Formats.
Q_DECLARE_METATYPE(modelfiles::Format)

namespace {

// The tolerance is an absolute distance between the two points, not a share of their size. A NaN
// in either vector makes the comparison false, so broken coordinates fail the test instead of
// slipping through.
bool near(const QVector3D &a, const QVector3D &b, float tolerance = 1e-4f)
{
    return (a - b).length() <= tolerance;
}

QString describe(const QVector3D &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z());
}

// Reads x, y and z from a flat array of triples: vertex 2 is at indices 6, 7 and 8. Nothing checks
// the range here, so callers compare the array's size with the vertex count first.
QVector3D at(const std::vector<float> &values, size_t vertex)
{
    return QVector3D(values[vertex * 3], values[vertex * 3 + 1], values[vertex * 3 + 2]);
}

// The mesh's box is in its own space, so its midpoint goes through the transform to be compared
// with world positions. Mapping the midpoint works for any turn, even one that swaps which corner
// is the lowest.
QVector3D meshCenter(const ModelData::Mesh &mesh)
{
    return mesh.transform.map((mesh.minimum + mesh.maximum) / 2);
}

// True only if the file opened and took every byte. Existing content is truncated, which lets a
// test replace a texture that an exporter has just written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A PNG chunk is the length, the four-letter type, the data and a CRC, with both numbers
// big-endian. The length counts the data alone, while the CRC covers type and data; an empty IEND
// is therefore 12 bytes with a length of 0.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray typed = QByteArray(type) + data;
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()),
                                        uInt(typed.size()))),
                          crc.data());
    return chunk + crc;
}

// A PNG of a few bytes whose header says width x height: an image bomb.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    // The 13 bytes of IHDR: width at 0, height at 4, then five single bytes. The last three stay
    // zero, the standard compression and filter methods and no interlacing. As pngChunk adds a
    // correct CRC, it is the size claimed here that gets refused, not a damaged header.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray::fromHex("789c63000000010001")) + pngChunk("IEND", {});
}

// The process's high-water mark, which Linux gives in KiB. It never falls, so the difference of
// two calls shows only growth past the earlier peak, including memory that has since been freed.
long peakResidentKiB()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Qt Test runs initTestCase once, then the other slots in the order declared here, calling a
// slot's _data partner first to get its rows. The tests share one temporary folder: initTestCase
// fills it with the cube and the named nodes in every format, and later tests read those by path
// or add files of their own. Each test reads a file through ModelImporter::read and compares the
// model, or the reason for refusal, with what modelfiles says was written.
class ModelImporterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readsTheCube_data();
    void readsTheCube();
    void theFileHoldsTheCubeAlongItsOwnUpAxis_data();
    void theFileHoldsTheCubeAlongItsOwnUpAxis();
    void readsNamedNodesInTheFilesOrder_data();
    void readsNamedNodesInTheFilesOrder();
    void readsManyObjects();
    void decodesTextures_data();
    void decodesTextures();
    void aMissingTextureKeepsTheBaseColour();
    void anImageBombIsRefusedBeforeDecoding();
    void readsByContentNotByName();
    void reportsProgressFromZeroToOne();
    void refuses_data();
    void refuses();
    void refusesAFileItCannotRead();

private:
    // Only builds a path inside the temporary folder; the caller creates the file, or leaves it
    // absent on purpose.
    QString fixture(const QString &name) const { return dir.filePath(name); }
    QString write(const aiScene &scene, Format format, const QString &base);

    // Removes the folder and everything in it when the test object is destroyed, so the fixtures
    // last for the whole run.
    QTemporaryDir dir;
};

QString ModelImporterTest::write(const aiScene &scene, Format format, const QString &base)
{
    // Each scene and format gets its own folder, such as cube-glb/cube.glb or
    // cube-stl-binary/cube.stl. Formats with the same suffix then do not overwrite each other, and
    // side files such as textures stay next to their own model.
    const QString folder = dir.filePath(base + QLatin1Char('-') + modelfiles::formatName(format).replace(QLatin1Char(' '), QLatin1Char('-')));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(base + QLatin1Char('.') + modelfiles::suffix(format));
    QString error;
    // A failed export is only logged and the path is returned all the same; the test that reads
    // the file is the one that fails.
    if (!modelfiles::write(scene, format, path, &error))
        qWarning() << "cannot write" << path << error;
    return path;
}

void ModelImporterTest::initTestCase()
{
    // A failure in initTestCase stops the whole run, so no test goes looking for fixtures in a
    // folder that was never made.
    QVERIFY(dir.isValid());
    const auto cube = modelfiles::cube();
    const auto nodes = modelfiles::namedNodes();
    for (Format format : modelfiles::allFormats()) {
        write(*cube, format, QStringLiteral("cube"));
        write(*nodes, format, QStringLiteral("nodes"));
    }
}

void ModelImporterTest::readsTheCube_data()
{
    // One row per format, named after it, so a failure says which format broke.
    // readsNamedNodesInTheFilesOrder uses these rows too.
    QTest::addColumn<Format>("format");
    for (Format format : modelfiles::allFormats())
        QTest::newRow(qPrintable(modelfiles::formatName(format))) << format;
}

// One unit above the origin along the file's up axis, in the file's units:
// one metre up in Y, its normals split and its shell's corners diagonal.
void ModelImporterTest::readsTheCube()
{
    QFETCH(Format, format);
    // Has to spell the path just as write() does, with spaces in the format's name turned into
    // hyphens, because the file was made in initTestCase and its path was not kept.
    const QString path = dir.filePath(QStringLiteral("cube-%1/cube.%2")
                                          .arg(modelfiles::formatName(format).replace(QLatin1Char(' '), QLatin1Char('-')),
                                               modelfiles::suffix(format)));
    QString problem;
    const auto model = ModelImporter::read(path, &problem);
    QVERIFY2(model, qPrintable(problem));
    QCOMPARE(int(model->meshes.size()), 1);
    const ModelData::Mesh &mesh = model->meshes[0];
    // Six faces of two triangles with three indices each: 36, however the format stored its faces.
    QCOMPARE(int(mesh.indices.size()), 12 * 3);
    // What a format can hold decides which name comes back: the node's, or the mesh's where only
    // groups are kept. For a format that keeps one mesh, no name is checked.
    if (modelfiles::keeps(format) == Keeps::Nodes)
        QCOMPARE(mesh.name, QStringLiteral("Cube"));
    if (modelfiles::keeps(format) == Keeps::Groups)
        QCOMPARE(mesh.name, QStringLiteral("CubeMesh"));

    const QVector3D half(0.5f, 0.5f, 0.5f);
    // The cube is one metre on a side, so the model's box reaches half a metre each way from its
    // centre. This is where a wrong up axis or unit shows.
    QVERIFY2(near(model->minimum, modelfiles::cubeCenter() - half), qPrintable(describe(model->minimum)));
    QVERIFY2(near(model->maximum, modelfiles::cubeCenter() + half), qPrintable(describe(model->maximum)));
    // The model's box is in world space and the mesh's in its own, so this also checks that the
    // transform ties the two together.
    QVERIFY(near(meshCenter(mesh), modelfiles::cubeCenter()));

    // Split normals: six directions, each along an axis; the shell's normal
    // at each corner is its diagonal, in the mesh's own space.
    const size_t vertices = mesh.positions.size() / 3;
    // These sizes are compared before the loop because at() would read past the end of a short
    // array.
    QCOMPARE(mesh.normals.size(), vertices * 3);
    QCOMPARE(mesh.shellNormals.size(), vertices * 3);
    // Each of the 8 corners meets three faces and needs a separate normal for each, so at least 8
    // x 3 = 24 vertices. A format that does not join vertices may give up to 36.
    QVERIFY(vertices >= 24);
    const QVector3D localCenter = (mesh.minimum + mesh.maximum) / 2;
    std::set<std::tuple<int, int, int>> directions;
    for (size_t v = 0; v < vertices; ++v) {
        const QVector3D n = at(mesh.normals, v);
        QVERIFY2(std::fabs(n.length() - 1) < 1e-4f, qPrintable(describe(n)));
        const QVector3D a(std::fabs(n.x()), std::fabs(n.y()), std::fabs(n.z()));
        // With the length already known to be 1, a largest component of 1 leaves nothing for the
        // other two, so the normal lies along an axis.
        QVERIFY2(std::fabs(std::max({a.x(), a.y(), a.z()}) - 1) < 1e-4f, qPrintable(describe(n)));
        // Rounding to whole numbers makes 0.99999 and 1, or -0 and 0, the same entry, so the set
        // counts directions and not rounding noise.
        directions.insert({qRound(n.x()), qRound(n.y()), qRound(n.z())});
        const QVector3D offset = at(mesh.positions, v) - localCenter;
        // The sign of each offset from the middle gives the corner's diagonal: right, below and in
        // front becomes (1, -1, 1), normalised to about (0.577, -0.577, 0.577). All the split
        // copies of a corner must share it, or a shell pushed out along these normals would open
        // at the edges.
        const QVector3D diagonal = QVector3D(offset.x() > 0 ? 1 : -1, offset.y() > 0 ? 1 : -1,
                                             offset.z() > 0 ? 1 : -1).normalized();
        QVERIFY2(near(at(mesh.shellNormals, v), diagonal),
                 qPrintable(describe(at(mesh.shellNormals, v)) + QLatin1String(" at ")
                            + describe(at(mesh.positions, v))));
    }
    // Six different directions show that no face was lost and none was turned the same way as
    // another.
    QCOMPARE(int(directions.size()), 6);

    // Formats that keep one mesh are left out of the colour check. For the others, the material
    // index must be valid before it is used to look one up.
    if (modelfiles::keeps(format) != Keeps::OneMesh) {
        QVERIFY(mesh.material >= 0);
        const QVector4D colour = model->materials[size_t(mesh.material)].baseColor;
        QVERIFY2(near(colour.toVector3D(), modelfiles::cubeColor()),
                 qPrintable(describe(colour.toVector3D())));
        QCOMPARE(colour.w(), 1.0f);
    }
    QVERIFY(model->warnings.isEmpty());
}

void ModelImporterTest::theFileHoldsTheCubeAlongItsOwnUpAxis_data()
{
    QTest::addColumn<Format>("format");
    for (Format format : {Format::Ply, Format::PlyBinary, Format::Stl, Format::StlBinary,
                          Format::Fbx, Format::FbxZUp, Format::FbxMetres})
        QTest::newRow(qPrintable(modelfiles::formatName(format))) << format;
}

// What readsTheCube proves would be proved by nothing if the fixtures were
// written in the viewer's axes: assimp alone, turning nothing, finds the
// cube one of the file's units up along the file's own up axis.
void ModelImporterTest::theFileHoldsTheCubeAlongItsOwnUpAxis()
{
    QFETCH(Format, format);
    const QString path = dir.filePath(QStringLiteral("cube-%1/cube.%2")
                                          .arg(modelfiles::formatName(format).replace(QLatin1Char(' '), QLatin1Char('-')),
                                               modelfiles::suffix(format)));
    // The importer owns the scene it returns, so it has to outlive every use of the pointers
    // below.
    Assimp::Importer importer;
    // With 0 for the flags assimp runs no post-processing steps, so the coordinates are those its
    // reader gives.
    const aiScene *scene = importer.ReadFile(QFile::encodeName(path).toStdString(), 0);
    QVERIFY2(scene, importer.GetErrorString());
    // The box starts inside out, so the first vertex replaces both corners.
    aiVector3D minimum(1e30f), maximum(-1e30f);
    // Walks the node tree with a stack of its own, each entry pairing a node with its parent's
    // world matrix. The root starts from the identity.
    std::vector<std::pair<const aiNode *, aiMatrix4x4>> stack{{scene->mRootNode, aiMatrix4x4()}};
    while (!stack.empty()) {
        // The pair is copied, not referenced, because pop_back destroys the element on the next
        // line.
        const auto [node, parent] = stack.back();
        stack.pop_back();
        // The parent's matrix goes on the left, so a vertex is moved by its own node first and
        // then by each ancestor.
        const aiMatrix4x4 world = parent * node->mTransformation;
        for (unsigned int m = 0; m < node->mNumMeshes; ++m) {
            const aiMesh *mesh = scene->mMeshes[node->mMeshes[m]];
            for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
                const aiVector3D p = world * mesh->mVertices[v];
                minimum = aiVector3D(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
                maximum = aiVector3D(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
            }
        }
        for (unsigned int c = 0; c < node->mNumChildren; ++c)
            stack.push_back({node->mChildren[c], world});
    }
    const aiVector3D center = (minimum + maximum) * 0.5f;
    // For a file with Z up and 100 units to the metre this would be (0, 0, 100). The wider
    // tolerance below leaves room for float rounding, which grows with such coordinates.
    const QVector3D expected = modelfiles::upAxis(format) * modelfiles::unitsPerMetre(format);
    QVERIFY2(near(QVector3D(center.x, center.y, center.z), expected, 1e-3f),
             qPrintable(describe(QVector3D(center.x, center.y, center.z))));
}

void ModelImporterTest::readsNamedNodesInTheFilesOrder_data()
{
    readsTheCube_data();
}

void ModelImporterTest::readsNamedNodesInTheFilesOrder()
{
    QFETCH(Format, format);
    const QString path = dir.filePath(QStringLiteral("nodes-%1/nodes.%2")
                                          .arg(modelfiles::formatName(format).replace(QLatin1Char(' '), QLatin1Char('-')),
                                               modelfiles::suffix(format)));
    QString problem;
    const auto model = ModelImporter::read(path, &problem);
    QVERIFY2(model, qPrintable(problem));
    // Base, Arm and Hand: Hand, half the size, two units over Arm's origin.
    QVERIFY2(near(model->minimum, QVector3D(-0.5f, -0.5f, -0.5f)), qPrintable(describe(model->minimum)));
    // The 3.5 is the far side of a unit cube centred at x = 3; the 2.25 is Hand's centre at y = 2
    // plus its half side of 0.25.
    QVERIFY2(near(model->maximum, QVector3D(3.5f, 2.25f, 0.5f)), qPrintable(describe(model->maximum)));
    // With all nodes merged, names and separate centres are gone. What can still be checked is
    // that no triangle was lost: 3 cubes x 12 triangles x 3 indices = 108.
    if (modelfiles::keeps(format) == Keeps::OneMesh) {
        QCOMPARE(int(model->meshes.size()), 1);
        QCOMPARE(int(model->meshes[0].indices.size()), 3 * 12 * 3);
        return;
    }
    QCOMPARE(int(model->meshes.size()), 3);
    QStringList names;
    for (const ModelData::Mesh &mesh : model->meshes) {
        names << mesh.name;
        QCOMPARE(int(mesh.indices.size()), 12 * 3);
    }
    QStringList expected = modelfiles::namedNodesNames();
    // The pattern matches the end of each string, so the replacement appends: Hand becomes
    // HandMesh, the mesh's name that such formats keep.
    if (modelfiles::keeps(format) == Keeps::Groups)
        expected.replaceInStrings(QRegularExpression(QStringLiteral("$")), QStringLiteral("Mesh"));
    // Comparing whole lists checks the order as well as the names, and the loop below relies on
    // that order to pair centres by index.
    QCOMPARE(names, expected);
    const QList<QVector3D> centers = modelfiles::namedNodesCenters();
    for (int i = 0; i < 3; ++i)
        QVERIFY2(near(meshCenter(model->meshes[size_t(i)]), centers[i]),
                 qPrintable(names[i] + QLatin1Char(' ') + describe(meshCenter(model->meshes[size_t(i)]))));
    // The hand's box at its transform: a cube of side 0.5.
    const ModelData::Mesh &hand = model->meshes[2];
    // Subtracting the two mapped corners cancels the translation and leaves scale and turn. A turn
    // between up axes can make a side negative, hence the absolute values below.
    const QVector3D size = hand.transform.map(hand.maximum) - hand.transform.map(hand.minimum);
    QVERIFY2(near(QVector3D(std::fabs(size.x()), std::fabs(size.y()), std::fabs(size.z())),
                  QVector3D(0.5f, 0.5f, 0.5f)),
             qPrintable(describe(size)));
}

void ModelImporterTest::readsManyObjects()
{
    const auto grid = modelfiles::objectGrid(50);
    const QString path = write(*grid, Format::Glb, QStringLiteral("objects"));
    QString problem;
    const auto model = ModelImporter::read(path, &problem);
    QVERIFY2(model, qPrintable(problem));
    QCOMPARE(int(model->meshes.size()), 50);
    for (int i = 0; i < 50; ++i) {
        // The name carries the index, so objects that come back in another order fail here.
        QCOMPARE(model->meshes[size_t(i)].name, QStringLiteral("Object %1").arg(i));
        QCOMPARE(int(model->meshes[size_t(i)].indices.size()), 36);
    }
    // The box fits cubes of side 0.5 whose centres run from 0 to 7 in x and from 0 to 6 in z, all
    // at y = 0.
    QVERIFY(near(model->minimum, QVector3D(-0.25f, -0.25f, -0.25f)));
    QVERIFY(near(model->maximum, QVector3D(7.25f, 0.25f, 6.25f)));
}

void ModelImporterTest::decodesTextures_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("embedded");
    QTest::newRow("glb, embedded") << Format::Glb << true;
    QTest::newRow("gltf, beside it") << Format::Gltf << false;
    QTest::newRow("obj, beside it") << Format::Obj << false;
    QTest::newRow("fbx, embedded") << Format::Fbx << true;
    QTest::newRow("collada, beside it") << Format::Collada << false;
}

void ModelImporterTest::decodesTextures()
{
    QFETCH(Format, format);
    QFETCH(bool, embedded);
    const auto card = modelfiles::texturedCard(embedded ? modelfiles::Texture::Embedded
                                                        : modelfiles::Texture::External);
    // The two base names keep a card with its texture inside and one with it beside in different
    // folders.
    const QString path = write(*card, format, embedded ? QStringLiteral("card") : QStringLiteral("cardx"));
    QString problem;
    const auto model = ModelImporter::read(path, &problem);
    QVERIFY2(model, qPrintable(problem));
    // A texture that cannot be used leaves a warning and not a failed read, so a model coming back
    // says nothing yet about its image.
    QVERIFY2(model->warnings.isEmpty(), qPrintable(model->warnings.join(QLatin1Char('\n'))));
    QCOMPARE(int(model->meshes.size()), 1);
    const ModelData::Mesh &mesh = model->meshes[0];
    // Two texture coordinates for every three position values: 4 vertices would have 12 and 8.
    QCOMPARE(mesh.texCoords.size(), mesh.positions.size() / 3 * 2);
    QVERIFY(mesh.material >= 0);
    const ModelData::Material &material = model->materials[size_t(mesh.material)];
    QCOMPARE(int(model->images.size()), 1);
    QCOMPARE(material.image, 0);
    const QImage &image = model->images[0];
    QCOMPARE(image.format(), QImage::Format_RGBA8888);
    // The pixels must match exactly, so a swapped channel or a flipped image fails.
    QCOMPARE(image, modelfiles::cardImage());
}

void ModelImporterTest::aMissingTextureKeepsTheBaseColour()
{
    const auto card = modelfiles::texturedCard(modelfiles::Texture::Missing);
    const QString path = write(*card, Format::Gltf, QStringLiteral("missing"));
    QString problem;
    const auto model = ModelImporter::read(path, &problem);
    QVERIFY2(model, qPrintable(problem));
    // Comparing the whole list also shows that the warning comes once and alone.
    QCOMPARE(model->warnings,
             QStringList(QStringLiteral("texture \"card.png\" not found; drawing the base colour")));
    QVERIFY(model->images.empty());
    const ModelData::Material &material = model->materials[size_t(model->meshes[0].material)];
    // An index of -1 means no image. Anything else would point into the empty images list.
    QCOMPARE(material.image, -1);
    QVERIFY(near(material.baseColor.toVector3D(), modelfiles::cardColor()));
}

// The header claims 100000 x 100000 RGBA pixels, 37 GiB: refused from the
// header, quickly and without the memory, as is one within the side limit
// whose pixels would take 1 GiB.
void ModelImporterTest::anImageBombIsRefusedBeforeDecoding()
{
    const auto card = modelfiles::texturedCard(modelfiles::Texture::External);
    const QString path = write(*card, Format::Gltf, QStringLiteral("bomb"));
    // The card is exported with a good texture first, then the PNG is overwritten. The glTF still
    // refers to an existing file, so the refusal can only come from the image itself.
    QVERIFY(writeBytes(QFileInfo(path).dir().filePath(modelfiles::cardTextureName()),
                       pngHeaderClaiming(100000, 100000)));
    // Taken before the first read and used for both checks below, so the two images together must
    // stay under 64 MiB of growth.
    const long residentBefore = peakResidentKiB();
    QElapsedTimer timer;
    timer.start();
    QString problem;
    const auto model = ModelImporter::read(path, &problem);
    QVERIFY2(model, qPrintable(problem));
    // The oversized texture does not cost the user the model: the read succeeds and the reason
    // arrives as a warning.
    QCOMPARE(model->warnings,
             QStringList(QStringLiteral("texture \"card.png\" cannot be used: it is 100000 x 100000 "
                                        "pixels, more than the 16384 on a side this viewer draws; "
                                        "drawing the base colour")));
    QVERIFY(model->images.empty());
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(peakResidentKiB() - residentBefore < 64 * 1024);

    // Under the limit of 16384 on a side, but 16000 x 16000 x 4 bytes is 1,024,000,000, about 977
    // MiB, so only the limit on total pixels can refuse it. The decoder is called directly,
    // without a model around it.
    QByteArray bytes = pngHeaderClaiming(16000, 16000);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(ImageDecoding::decode(&buffer, &problem).isNull());
    QCOMPARE(problem, QStringLiteral("it is 16000 x 16000 pixels, more than the 256 MiB of pixels "
                                     "this viewer draws"));
    QVERIFY(peakResidentKiB() - residentBefore < 64 * 1024);
}

void ModelImporterTest::readsByContentNotByName()
{
    const QString glb = dir.filePath(QStringLiteral("cube-glb/cube.glb"));
    const QString named = fixture(QStringLiteral("glb-named.obj"));
    QVERIFY(QFile::copy(glb, named));
    QString problem;
    const auto model = ModelImporter::read(named, &problem);
    QVERIFY2(model, qPrintable(problem));
    // Cube is the node's name as the binary glTF holds it, which shows that the .obj suffix did
    // not choose the reader.
    QCOMPARE(model->meshes[0].name, QStringLiteral("Cube"));
    const QString noSuffix = fixture(QStringLiteral("stl-with-no-suffix"));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("cube-stl-binary/cube.stl")), noSuffix));
    QVERIFY2(ModelImporter::read(noSuffix, &problem), qPrintable(problem));
}

void ModelImporterTest::reportsProgressFromZeroToOne()
{
    const auto grid = modelfiles::triangleGrid(20000);
    const QString path = write(*grid, Format::Glb, QStringLiteral("grid"));
    QVector<double> fractions;
    QString problem;
    // Collects every fraction reported during the read, for the checks on order and range below.
    const auto model = ModelImporter::read(path, &problem, [&](double f) { fractions << f; });
    QVERIFY2(model, qPrintable(problem));
    // The grid's real triangle count comes from triangleGridCount, as a grid need not hit 20000
    // exactly.
    QCOMPARE(int(model->meshes[0].indices.size()), modelfiles::triangleGridCount(20000) * 3);
    // At least three reports, so there is something besides the first 0 and the final 1.
    QVERIFY(fractions.size() >= 3);
    QCOMPARE(fractions.first(), 0.0);
    QCOMPARE(fractions.last(), 1.0);
    // Equal neighbours are allowed; a step back or a value over 1 is not.
    for (int i = 1; i < fractions.size(); ++i)
        QVERIFY2(fractions[i] >= fractions[i - 1] && fractions[i] <= 1.0, qPrintable(QString::number(fractions[i])));
}

void ModelImporterTest::refuses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString unsupported = QStringLiteral(
        "not a model this viewer reads: it reads glTF 2.0, OBJ, PLY, STL, FBX and COLLADA");

    QTest::newRow("missing") << fixture(QStringLiteral("no-such.glb")) << QStringLiteral("no such file");
    QTest::newRow("in a missing folder") << fixture(QStringLiteral("no-such/model.obj"))
                                         << QStringLiteral("no such file");
    const QString folder = fixture(QStringLiteral("folder.glb"));
    QDir().mkpath(folder);
    QTest::newRow("folder") << folder << QStringLiteral("it is a folder, not a file");
    // Opening a FIFO to read waits until somebody writes to it, so it must be recognised by its
    // type before it is opened. Likewise /dev/zero below would never come to an end.
    const QString fifo = fixture(QStringLiteral("fifo.glb"));
    mkfifo(QFile::encodeName(fifo).constData(), 0600);
    QTest::newRow("fifo") << fifo << QStringLiteral("it is a FIFO, not a file");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("it is a device, not a file");

    const QString empty = fixture(QStringLiteral("empty.glb"));
    writeBytes(empty, {});
    QTest::newRow("empty") << empty << QStringLiteral("the file is empty");

    // The good cube's bytes, kept for two rows: half of them make the truncated file, and the
    // first 12 start the oversized one.
    QByteArray glb;
    {
        QFile file(dir.filePath(QStringLiteral("cube-glb/cube.glb")));
        file.open(QIODevice::ReadOnly);
        glb = file.readAll();
    }
    const QString truncated = fixture(QStringLiteral("truncated.glb"));
    // The header still counts the full length while only half the bytes are there, and the
    // expected message quotes both numbers.
    writeBytes(truncated, glb.left(glb.size() / 2));
    QTest::newRow("truncated glb") << truncated
                                   << QStringLiteral("the glTF binary is cut short: its header counts "
                                                     "%1 bytes, the file holds %2")
                                          .arg(glb.size())
                                          .arg(glb.size() / 2);

    const QString plyHeader = fixture(QStringLiteral("cut-header.ply"));
    writeBytes(plyHeader, "ply\nformat ascii 1.");
    QTest::newRow("PLY cut in its header")
        << plyHeader << QStringLiteral("the PLY header is cut short: it has no end_header line");

    QByteArray random(4096, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. The top byte
    // is taken because the low bits of such a generator repeat after short cycles.
    quint32 state = 12345;
    for (char &c : random) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    const QString randomGlb = fixture(QStringLiteral("random.glb"));
    writeBytes(randomGlb, random);
    QTest::newRow("random bytes named .glb") << randomGlb << unsupported;
    // The same bytes under a second suffix: neither name may talk the reader into accepting them.
    const QString randomObj = fixture(QStringLiteral("random.obj"));
    writeBytes(randomObj, random);
    QTest::newRow("random bytes named .obj") << randomObj << unsupported;
    const QString textStl = fixture(QStringLiteral("notes.stl"));
    // ASCII STL begins with the word solid; here it stands only in the middle of the text.
    writeBytes(textStl, "These are my notes about the part I want to print.\nIt is solid.\n");
    QTest::newRow("text named .stl") << textStl << unsupported;
    const QString json = fixture(QStringLiteral("settings.gltf"));
    writeBytes(json, R"({"window": {"width": 512}, "asset": {"generator": "none"}})");
    QTest::newRow("JSON with no asset version") << json << unsupported;
    const QString gltf1 = fixture(QStringLiteral("old.gltf"));
    // Recognised as glTF but of a version that is not read, so it gets a message of its own and
    // not the general one.
    writeBytes(gltf1, R"({"buffers": {"b": {"uri": "data:,[]"}}, "asset": {"version": "1.0"}})");
    QTest::newRow("glTF 1.0") << gltf1
                              << QStringLiteral("a glTF 1.0 model: this viewer reads glTF 2.0, OBJ, "
                                                "PLY, STL, FBX and COLLADA");
    const QString html = fixture(QStringLiteral("page.dae"));
    // The XML declaration and a comment come before the root element, which is what tells COLLADA
    // from other XML.
    writeBytes(html, "<?xml version=\"1.0\"?>\n<!-- a page -->\n<html><body>no model</body></html>\n");
    QTest::newRow("XML that is not COLLADA") << html << unsupported;

    const QString lines = fixture(QStringLiteral("lines.obj"));
    // Well-formed OBJ with vertices and lines but no faces: the format is accepted and the
    // emptiness is the reason given.
    writeBytes(lines, "# only lines\nv 0 0 0\nv 1 0 0\nv 1 1 0\nl 1 2\nl 2 3\n");
    QTest::newRow("lines only") << lines << QStringLiteral("the file holds no triangles to draw");

    const QString huge = fixture(QStringLiteral("huge.glb"));
    {
        QFile file(huge);
        file.open(QIODevice::WriteOnly);
        // These 12 bytes are the whole binary glTF header, so the file starts like a real model
        // and is refused for its size: 2^30 + 1 bytes, one over the limit.
        file.write(glb.left(12));
        file.resize((qint64(1) << 30) + 1); // sparse: no disk is used
    }
    QTest::newRow("over 1 GiB") << huge
                                << QStringLiteral("the file is larger than the 1 GiB this viewer reads");
}

void ModelImporterTest::refuses()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QString problem;
    QElapsedTimer timer;
    timer.start();
    const auto model = ModelImporter::read(path, &problem);
    QVERIFY(!model);
    // The full text is compared, since this line is what the user gets to read.
    QCOMPARE(problem, expected);
    QVERIFY(timer.elapsed() < 5000);
}

// A glTF that passes the sniffing and that assimp refuses: assimp's reason,
// in one line, with the file's name left to the caller; and a file that
// cannot be opened for reading, in a child without root's privileges.
void ModelImporterTest::refusesAFileItCannotRead()
{
    const QString broken = fixture(QStringLiteral("broken-buffers.gltf"));
    // The buffer names broken-buffers.bin, which is never written, so the JSON looks like glTF 2.0
    // but its data cannot be loaded.
    writeBytes(broken, R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 100, "uri": "broken-buffers.bin"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}], "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}]})");
    QString problem;
    QVERIFY(!ModelImporter::read(broken, &problem));
    // Only the beginning is compared, because the rest is assimp's wording.
    QVERIFY2(problem.startsWith(QLatin1String("the glTF 2.0 file does not read: ")), qPrintable(problem));
    QVERIFY2(!problem.contains(QLatin1String("broken-buffers.gltf")), qPrintable(problem));
    QVERIFY(!problem.contains(QLatin1Char('\n')));

    const QString unreadable = fixture(QStringLiteral("unreadable.glb"));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("cube-glb/cube.glb")), unreadable));
    QVERIFY(chmod(QFile::encodeName(unreadable).constData(), 0) == 0);
    // QTemporaryDir makes its folder for the owner only. Without this the child, once it is
    // another user, could not reach the file at all, and the refusal would not be about the file's
    // own mode.
    chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // Privileges given up cannot be taken back, so the change happens in a child and the test
    // process keeps its own.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    // Root can read a file of mode 0, so the child must stop being root first. The group goes
    // before the user, because after setuid there is no right left to change it. Status 3 reports
    // that this failed.
    if (child == 0) {
        // nobody: no permission to read a file of root's with mode 0.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        QString childProblem;
        const bool refused = !ModelImporter::read(unreadable, &childProblem)
            && childProblem == QLatin1String("permission denied: the file cannot be read");
        // The child answers through its exit status, 0 for the right refusal and 1 for anything
        // else. _exit skips destructors and exit handlers, so the child does not delete the
        // temporary folder the parent still uses.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this must hold before the status is read.
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        QSKIP("cannot drop root's privileges here");
    QCOMPARE(WEXITSTATUS(status), 0);
}

// Runs with a QCoreApplication, so the tests need no display; QImage works without one.
QTEST_GUILESS_MAIN(ModelImporterTest)
#include "tst_modelimporter.moc"

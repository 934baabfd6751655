/*
 * Checks the model stream writer and reader against each other and against bytes assembled by
 * hand. The helpers form records of a tag, a payload length and the payload, and join them into
 * valid, truncated or malformed streams. The writer must reproduce the hand-made stream exactly.
 * The reader is fed in chunks of chosen size, told that input has ended, and then asked for its
 * outcome, its problem text and its model. Samples passed through writer and reader are compared
 * field by field, while refused streams must give the expected problem and no model.
 */
#include "model/ModelStreamFormat.h"
#include "model/ModelStreamReader.h"
#include "model/ModelStreamWriter.h"

#include <QBuffer>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

// The stream as its format is written down, encoded here byte by byte and
// not through the writer, so that the writer is checked against it too.
namespace {

// Appends values as they lie in memory, without padding and in the byte order of the machine
// running the test. Calls can be chained because each overload returns the object itself.
class Bytes
{
public:
    // The argument's type decides the width: 0.5 adds eight bytes, 0.5f adds four, and a bare 0
    // adds an int. Counts and tags therefore need the exact type the record holds.
    template <typename T> Bytes &add(T value)
    {
        data.append(reinterpret_cast<const char *>(&value), sizeof value);
        return *this;
    }
    // Only the elements are added, with no count before them. An empty vector adds nothing, which
    // is how absent texture coordinates or colours leave no gap in a mesh.
    template <typename T> Bytes &add(const std::vector<T> &values)
    {
        data.append(reinterpret_cast<const char *>(values.data()), int(values.size() * sizeof(T)));
        return *this;
    }
    Bytes &add(const QByteArray &bytes)
    {
        data.append(bytes);
        return *this;
    }
    QByteArray data;
};

QByteArray start(quint32 magic = 0x4d4f534d, quint32 version = 1)
{
    return Bytes().add(magic).add(version).data;
}

// The length covers the payload alone, not the nine bytes of tag and length before it.
// recordBoundaries() relies on this when it steps from record to record.
QByteArray record(quint8 tag, const QByteArray &payload)
{
    return Bytes().add(tag).add(quint64(payload.size())).add(payload).data;
}

// Lets the claimed length differ from the payload really sent, so a test can announce a huge
// record without allocating it.
QByteArray recordClaiming(quint8 tag, quint64 length, const QByteArray &payload)
{
    return Bytes().add(tag).add(length).add(payload).data;
}

// The values run from 1 to 7 by position, so inserting or moving a name changes the tag bytes of
// those after it.
enum Tag : quint8
{
    ProgressTag = 1,
    WarningTag,
    ImageTag,
    MaterialTag,
    MeshTag,
    EndTag,
    ErrorTag,
};

QByteArray progress(double fraction)
{
    return record(ProgressTag, Bytes().add(fraction).data);
}

QByteArray imagePayload(quint32 width, quint32 height, const QByteArray &pixels)
{
    return Bytes().add(width).add(height).add(pixels).data;
}

// Four bytes a pixel with no row padding: 2x3 gives 24 pixel bytes and a payload of 32. The fill
// 0x7f is the same for all channels and matches the colour that the layout test gives its QImage.
QByteArray image(quint32 width, quint32 height)
{
    return record(ImageTag,
                  imagePayload(width, height, QByteArray(int(4 * width * height), '\x7f')));
}

// Four floats and a signed index make 20 bytes. The index counts image records from 0, and -1
// names none.
QByteArray material(float red, qint32 image)
{
    return record(MaterialTag, Bytes().add(red).add(0.5f).add(0.25f).add(1.0f).add(image).data);
}

// One mesh as its record holds it: a triangle by default.
struct MeshRecord
{
    QByteArray name = "triangle";
    // The identity, which reads the same by rows or by columns, so the element order doesn't
    // matter to tests using this default.
    std::vector<float> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    qint32 material = -1;
    // Written as it stands and not derived from the arrays. Whoever fills texCoords and colors
    // must set this too, as wholeStream() does with 3 for both.
    quint32 flags = 0;
    std::vector<float> minimum{0, 0, 0};
    std::vector<float> maximum{1, 1, 0};
    std::vector<float> positions{0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<float> normals{0, 0, 1, 0, 0, 1, 0, 0, 1};
    std::vector<float> texCoords;
    std::vector<float> colors;
    // Each of the three has length 1, for example 0.6² + 0.8² = 1, and each differs from the
    // normal or its neighbours enough to show a mix-up of the two arrays.
    std::vector<float> shellNormals{0, 0.6f, 0.8f, 0, 0, 1, 0.8f, 0, 0.6f};
    std::vector<quint32> indices{0, 1, 2};
    // What the header claims, where it lies.
    qint64 vertexCount = -1;
    // Negative means that the true count is taken from the array. The 64-bit type leaves room for
    // that mark beside every value a quint32 can hold.
    qint64 indexCount = -1;

    // The fixed part takes 108 bytes: name length, transform, material, two counts, flags and box.
    // The name and the arrays follow. The default triangle adds 8 bytes of name, three arrays of
    // 36 and 12 bytes of indices, 236 in all.
    QByteArray payload() const
    {
        Bytes bytes;
        bytes.add(quint32(name.size())).add(transform).add(material);
        // Positions hold three floats a vertex, so the triangle's nine floats count as 3 vertices.
        bytes.add(quint32(vertexCount >= 0 ? vertexCount : qint64(positions.size() / 3)));
        bytes.add(quint32(indexCount >= 0 ? indexCount : qint64(indices.size())));
        bytes.add(flags).add(minimum).add(maximum).add(name);
        bytes.add(positions).add(normals).add(texCoords).add(colors).add(shellNormals).add(indices);
        return bytes.data;
    }
};

QByteArray mesh(const MeshRecord &mesh)
{
    return record(MeshTag, mesh.payload());
}

// The counts go out as meshes, materials, images, which isn't the order in which those records
// come. The box is minimum, then maximum, and its default encloses the default triangle.
QByteArray end(quint32 meshes, quint32 materials, quint32 images,
               std::vector<float> box = {0, 0, 0, 1, 1, 0})
{
    return record(EndTag, Bytes().add(meshes).add(materials).add(images).add(box).data);
}

// Takes raw bytes instead of a QString, so that tests can send text that is not valid UTF-8.
QByteArray text(quint8 tag, const QByteArray &line)
{
    return record(tag, line);
}

// A whole, valid stream: a progress, a warning, an image, a material that
// names it, a mesh with it, a second mesh without, the end.
QByteArray wholeStream()
{
    MeshRecord textured;
    // Four characters in five bytes, so a name length counted in characters would show.
    textured.name = "r\xc3\xa4tt";
    textured.material = 0;
    textured.flags = 3;
    textured.texCoords = {0, 0, 1, 0, 0, 1};
    // Four floats for each of the three vertices.
    textured.colors = std::vector<float>(12, 0.5f);
    MeshRecord plain;
    plain.name.clear();
    // The image comes before the material and the material before the mesh, because an index is
    // checked against the records that came earlier. The end record repeats the totals: two
    // meshes, one material, one image.
    return start() + progress(0.5) + text(WarningTag, "a texture is missing") + image(2, 3) +
           material(1.0f, 0) + mesh(textured) + mesh(plain) + end(2, 1, 1);
}

// The offsets where records of wholeStream() start, and where its end is.
QVector<int> recordBoundaries()
{
    QVector<int> boundaries;
    const QByteArray stream = wholeStream();
    // Starts at 8 to skip the magic and the version. A start is added only while it lies inside
    // the stream, so the last entry is the start of the end record and the stream's size is not in
    // the list.
    for (int at = 8; at < stream.size();) {
        boundaries.append(at);
        quint64 length = 0;
        // The length sits one byte after the tag, at an offset that need not be aligned for a
        // quint64, hence the copy.
        std::memcpy(&length, stream.constData() + at + 1, sizeof length);
        // Nine bytes of tag and length, then the payload: the progress at 8 holds 8 bytes, so the
        // warning starts at 25.
        at += 9 + int(length);
    }
    return boundaries;
}

// What one run of the reader left behind. The unique_ptr makes it movable but not copyable.
struct Read
{
    ModelStreamReader::Outcome outcome;
    QString problem;
    std::unique_ptr<ModelData> model;
    QVector<double> progress;
};

// Needs a chunk of at least 1, since 0 would never advance through a non-empty stream. The last
// piece may be shorter: 10 bytes in chunks of 7 are fed as 7 and 3. Feeding goes on even after the
// reader has found a fault, so its first verdict must survive further input.
Read readInChunks(const QByteArray &stream, int chunk)
{
    Read read;
    // The callback writes into read, which is declared first and so outlives the reader.
    ModelStreamReader reader([&](double fraction) { read.progress.append(fraction); });
    for (int at = 0; at < stream.size(); at += chunk)
        reader.feed(stream.constData() + at, std::min(chunk, int(stream.size()) - at));
    // Only this call tells the reader that no more bytes come; a truncated stream can't be told
    // from a slow one before it.
    reader.endOfInput();
    read.outcome = reader.outcome();
    read.problem = reader.problem();
    read.model = reader.takeModel();
    return read;
}

// An empty stream gives a chunk of 1 and no call of feed(), so the reader sees nothing but the end
// of input.
Read readWhole(const QByteArray &stream)
{
    return readInChunks(stream, std::max(1, int(stream.size())));
}

// Builds a strip of vertices - 2 triangles, each starting one vertex after the last: five vertices
// give (0,1,2), (1,2,3) and (2,3,4). Optional arrays stay empty when not asked for.
ModelData::Mesh meshWith(const QString &name, int vertices, bool texCoords, bool colors)
{
    ModelData::Mesh mesh;
    mesh.name = name;
    // A transform that differs from its transpose, so a writer and a reader that disagree on
    // element order would fail the comparison.
    mesh.transform.translate(1.0f, 2.0f, -3.0f);
    mesh.transform.rotate(30.0f, 0.0f, 1.0f, 0.0f);
    for (int v = 0; v < vertices; ++v) {
        const float x = float(v), y = float(v % 3), z = -0.5f * float(v);
        mesh.positions.insert(mesh.positions.end(), {x, y, z});
        mesh.normals.insert(mesh.normals.end(), {0.0f, 1.0f, 0.0f});
        mesh.shellNormals.insert(mesh.shellNormals.end(), {0.0f, 0.8f, 0.6f});
        if (texCoords)
            mesh.texCoords.insert(mesh.texCoords.end(), {x / 8, y / 8});
        if (colors)
            mesh.colors.insert(mesh.colors.end(), {0.1f, 0.2f, 0.3f, 1.0f});
    }
    for (int t = 0; t + 2 < vertices; ++t)
        mesh.indices.insert(mesh.indices.end(), {quint32(t), quint32(t + 1), quint32(t + 2)});
    // The box must enclose the untransformed positions or the reader refuses the mesh. x and -z
    // grow with the vertex number, and y repeats 0, 1, 2. Five vertices give (0, 0, -2) to (4, 2,
    // 0).
    mesh.minimum = QVector3D(0.0f, 0.0f, -0.5f * float(vertices - 1));
    mesh.maximum = QVector3D(float(vertices - 1), float(std::min(vertices - 1, 2)), 0.0f);
    return mesh;
}

QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // Colours vary with column and row, so swapped axes or channels show. The remainders keep each
    // channel within QColor's 0 to 255: row 6 gives 420 % 256 = 164.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 40 % 256, y * 70 % 256, (x + y) * 13 % 256, 200));
    return image;
}

// Several meshes, materials and images; names in three scripts.
ModelData sampleModel()
{
    ModelData model;
    model.warnings = QStringList{QStringLiteral("texture \"a.png\" not found"),
                                 QStringLiteral("Текстура не найдена")};
    model.images = {patternImage(3, 2), patternImage(1, 1), patternImage(5, 7)};
    ModelData::Material red;
    red.baseColor = QVector4D(1.0f, 0.0f, 0.0f, 1.0f);
    ModelData::Material textured;
    textured.baseColor = QVector4D(0.5f, 0.5f, 0.5f, 0.25f);
    // The last of the three images, so the index is at the upper edge of what is allowed.
    textured.image = 2;
    model.materials = {red, textured};
    model.meshes.push_back(meshWith(QStringLiteral("Haus"), 5, true, true));
    model.meshes.back().material = 1;
    model.meshes.push_back(meshWith(QStringLiteral("云杉"), 4, false, false));
    model.meshes.back().material = 0;
    // The three meshes cover both optional arrays, neither, and texture coordinates alone. This
    // one also has no name and keeps its default material.
    model.meshes.push_back(meshWith(QString(), 3, true, false));
    // Set by hand and not computed from the meshes, so the test shows that the box itself is
    // carried across.
    model.minimum = QVector3D(-1.0f, 0.0f, -5.0f);
    model.maximum = QVector3D(6.0f, 2.0f, 0.5f);
    return model;
}

// The two progress values are the ones that roundTripKeepsEveryField() expects back, in this
// order. The result of writeModel() is not looked at here; a bad stream shows up when it is read.
QByteArray written(const ModelData &model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ModelStreamWriter writer(buffer);
    writer.writeProgress(0.25);
    writer.writeProgress(1.0);
    writer.writeModel(model);
    return buffer.data();
}

// Compares without tolerance, since the floats should pass through unchanged. A failing QCOMPARE
// returns from this function only, so the caller has to ask whether the test has failed.
void compareMeshes(const ModelData::Mesh &read, const ModelData::Mesh &sent)
{
    QCOMPARE(read.name, sent.name);
    QCOMPARE(read.transform, sent.transform);
    QCOMPARE(read.material, sent.material);
    QCOMPARE(read.positions, sent.positions);
    QCOMPARE(read.normals, sent.normals);
    QCOMPARE(read.texCoords, sent.texCoords);
    QCOMPARE(read.colors, sent.colors);
    QCOMPARE(read.shellNormals, sent.shellNormals);
    QCOMPARE(read.indices, sent.indices);
    QCOMPARE(read.minimum, sent.minimum);
    QCOMPARE(read.maximum, sent.maximum);
}

void compareModels(const ModelData &read, const ModelData &sent)
{
    QCOMPARE(read.warnings, sent.warnings);
    // Comparing the sizes first keeps the indexing below within both vectors.
    QCOMPARE(read.images.size(), sent.images.size());
    for (std::size_t i = 0; i < sent.images.size(); ++i) {
        QCOMPARE(read.images[i].format(), QImage::Format_RGBA8888);
        QCOMPARE(read.images[i], sent.images[i]);
    }
    QCOMPARE(read.materials.size(), sent.materials.size());
    for (std::size_t i = 0; i < sent.materials.size(); ++i) {
        QCOMPARE(read.materials[i].baseColor, sent.materials[i].baseColor);
        QCOMPARE(read.materials[i].image, sent.materials[i].image);
    }
    QCOMPARE(read.meshes.size(), sent.meshes.size());
    for (std::size_t i = 0; i < sent.meshes.size(); ++i) {
        compareMeshes(read.meshes[i], sent.meshes[i]);
        // Without this the loop would go on to further meshes after a failure inside
        // compareMeshes().
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(read.minimum, sent.minimum);
    QCOMPARE(read.maximum, sent.maximum);
}

// Stands before the reader's own findings. An error line from the sender comes without it, as
// theSendersErrorIsItsLine() checks.
const QString broken = QStringLiteral("the importer's answer is broken: ");

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, so such a pair must be renamed together.
class ModelStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void writerWritesTheDocumentedLayout();
    void roundTripKeepsEveryField_data();
    void roundTripKeepsEveryField();
    void readsFromADevice();
    void theSendersErrorIsItsLine();
    void linesStayOnOneLine();
    void everyTruncationIsRefused();
    void hostileStreamsAreRefused_data();
    void hostileStreamsAreRefused();
};

// Describes the content of wholeStream() a second time, as a ModelData, and demands identical
// bytes. A change to either description needs the same change in the other.
void ModelStreamTest::writerWritesTheDocumentedLayout()
{
    ModelData model;
    model.warnings = QStringList{QStringLiteral("a texture is missing")};
    model.images = {QImage(2, 3, QImage::Format_RGBA8888)};
    model.images[0].fill(QColor(0x7f, 0x7f, 0x7f, 0x7f));
    ModelData::Material material;
    material.baseColor = QVector4D(1.0f, 0.5f, 0.25f, 1.0f);
    material.image = 0;
    model.materials = {material};
    MeshRecord triangle;
    ModelData::Mesh textured;
    textured.name = QString::fromUtf8("r\xc3\xa4tt");
    textured.material = 0;
    textured.positions = triangle.positions;
    textured.normals = triangle.normals;
    textured.texCoords = {0, 0, 1, 0, 0, 1};
    textured.colors = std::vector<float>(12, 0.5f);
    textured.shellNormals = triangle.shellNormals;
    textured.indices = triangle.indices;
    textured.maximum = QVector3D(1.0f, 1.0f, 0.0f);
    // The copy drops name, material and optional arrays. No flags are set on either mesh, yet the
    // expected bytes hold 3 and 0, so the writer has to derive them from the arrays present.
    ModelData::Mesh plain = textured;
    plain.name.clear();
    plain.material = -1;
    plain.texCoords.clear();
    plain.colors.clear();
    model.meshes = {textured, plain};
    model.maximum = QVector3D(1.0f, 1.0f, 0.0f);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ModelStreamWriter writer(buffer);
    writer.writeProgress(0.5);
    QVERIFY(writer.writeModel(model));
    // Hex keeps a mismatch readable, as the stream is mostly unprintable bytes.
    QCOMPARE(buffer.data().toHex(), wholeStream().toHex());
}

void ModelStreamTest::roundTripKeepsEveryField_data()
{
    QTest::addColumn<int>("chunk");
    // Here 0 stands for one feed of the whole stream; the test must not pass it on to
    // readInChunks().
    QTest::newRow("whole") << 0;
    QTest::newRow("byte by byte") << 1;
    // Shorter than the nine bytes of tag and length, so that header is always split between feeds.
    QTest::newRow("7 bytes") << 7;
    QTest::newRow("100 bytes") << 100;
}

void ModelStreamTest::roundTripKeepsEveryField()
{
    QFETCH(int, chunk);
    const ModelData sent = sampleModel();
    const QByteArray stream = written(sent);
    const Read read = chunk == 0 ? readWhole(stream) : readInChunks(stream, chunk);
    // Compared before the outcome, so that a failure prints the reader's reason.
    QCOMPARE(read.problem, QString());
    QCOMPARE(read.outcome, ModelStreamReader::Outcome::Model);
    QVERIFY(read.model);
    // Each progress must arrive once and in order, however the bytes were cut.
    QCOMPARE(read.progress, (QVector<double>{0.25, 1.0}));
    compareModels(*read.model, sent);
}

void ModelStreamTest::readsFromADevice()
{
    const ModelData sent = sampleModel();
    QBuffer buffer;
    buffer.setData(written(sent));
    buffer.open(QIODevice::ReadOnly);
    ModelStreamReader reader;
    // No feed() or endOfInput() here: readFrom() has to take the device to its end and settle the
    // outcome itself. The reader is also made without a progress callback, though the stream holds
    // progress records.
    reader.readFrom(buffer);
    QCOMPARE(reader.outcome(), ModelStreamReader::Outcome::Model);
    const std::unique_ptr<ModelData> model = reader.takeModel();
    QVERIFY(model);
    compareModels(*model, sent);
}

void ModelStreamTest::theSendersErrorIsItsLine()
{
    const QString line = QStringLiteral("ungültige Datei — 文件 (line 3)");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ModelStreamWriter(buffer).writeError(line);
    // One byte at a time splits the multi-byte characters between feeds, so the text can be
    // decoded only once it is complete.
    const Read read = readInChunks(buffer.data(), 1);
    QCOMPARE(read.outcome, ModelStreamReader::Outcome::Error);
    QCOMPARE(read.problem, line);
    QVERIFY(!read.model);
}

void ModelStreamTest::linesStayOnOneLine()
{
    ModelData model;
    // The reader refuses a warning with a line break, so the writer has to replace it. Each
    // control character here becomes one space.
    model.warnings = QStringList{QStringLiteral("two\nlines\tand a tab")};
    model.meshes.push_back(meshWith(QStringLiteral("a\rname"), 3, false, false));
    model.minimum = model.meshes[0].minimum;
    model.maximum = model.meshes[0].maximum;
    const Read read = readWhole(written(model));
    QCOMPARE(read.problem, QString());
    QVERIFY(read.model);
    QCOMPARE(read.model->warnings, QStringList{QStringLiteral("two lines and a tab")});
    QCOMPARE(read.model->meshes[0].name, QStringLiteral("a name"));
}

// Cut anywhere, at a record's start or inside a header or an array, the
// stream is refused; at a boundary it says so.
void ModelStreamTest::everyTruncationIsRefused()
{
    const QByteArray stream = wholeStream();
    // If the whole stream weren't accepted, refusing its parts would prove nothing.
    QCOMPARE(readWhole(stream).outcome, ModelStreamReader::Outcome::Model);
    const QVector<int> boundaries = recordBoundaries();
    // One start for each record: progress, warning, image, material, two meshes and the end.
    QCOMPARE(boundaries.size(), 7);
    for (int size = 0; size < stream.size(); ++size) {
        const Read read = readWhole(stream.left(size));
        // Size 8, magic and version without a record, is the first boundary. Sizes 1 to 7 cut that
        // opening itself and count as inside a record.
        const QString expected = size == 0 ? QStringLiteral("it is empty")
                                 : boundaries.contains(size)
                                     ? QStringLiteral("it ends before the model does")
                                     : QStringLiteral("it ends inside a record");
        QVERIFY2(read.outcome == ModelStreamReader::Outcome::Broken,
                 qPrintable(QString::number(size)));
        QCOMPARE(read.problem, broken + expected);
        QVERIFY(!read.model);
    }
}

void ModelStreamTest::hostileStreamsAreRefused_data()
{
    QTest::addColumn<QByteArray>("stream");
    // The start of the expected text after the common prefix; the reader may add details behind
    // it.
    QTest::addColumn<QString>("problem");

    const QByteArray nothing = start();
    // Fits a stream of one mesh. Rows without an end record still test their own fault, because a
    // reader that let the bad record pass would report a missing end instead.
    const QByteArray closing = end(1, 0, 0);
    QTest::newRow("garbage") << QByteArray("solid cube\nfacet normal 0 0 1\n")
                             << "it does not start as a model stream";
    QTest::newRow("other version") << start(0x4d4f534d, 2) + closing << "it is of version 2, not 1";
    QTest::newRow("unknown record")
        << nothing + record(42, "x") + closing << "a record of unknown kind 42";
    QTest::newRow("progress of 4 bytes")
        << nothing + record(ProgressTag, Bytes().add(0.5f).data) << "a progress record of 4 bytes";
    QTest::newRow("progress past 1") << nothing + progress(1.5) << "a progress of 1.5";
    QTest::newRow("progress not a number")
        << nothing + progress(std::numeric_limits<double>::quiet_NaN()) << "a progress of nan";
    // These two bytes would decode to 0x2F, a slash, which UTF-8 allows only as a single byte.
    QTest::newRow("overlong UTF-8")
        << nothing + text(WarningTag, "\xc0\xaf") << "a warning that is not one line of UTF-8";
    QTest::newRow("lone continuation byte")
        << nothing + text(WarningTag, "ab\x80") << "a warning that is not one line of UTF-8";
    // Decodes to U+D800, half of a UTF-16 pair and not a character by itself.
    QTest::newRow("surrogate") << nothing + text(WarningTag, "\xed\xa0\x80")
                               << "a warning that is not one line of UTF-8";
    QTest::newRow("cut character") << nothing + text(WarningTag, "price \xe2\x82")
                                   << "a warning that is not one line of UTF-8";
    // Decodes to U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << nothing + text(WarningTag, "\xf4\x90\x80\x80")
                                   << "a warning that is not one line of UTF-8";
    QTest::newRow("two lines") << nothing + text(WarningTag, "one\ntwo")
                               << "a warning that is not one line of UTF-8";
    QTest::newRow("long warning") << nothing + text(WarningTag, QByteArray(4097, 'w'))
                                  << "a warning of 4097 bytes";
    QTest::newRow("error line of bad UTF-8")
        << nothing + text(ErrorTag, "bad \xff") << "an error line that is not one line of UTF-8";
    QTest::newRow("empty error line") << nothing + text(ErrorTag, "") << "an error line of 0 bytes";

    QTest::newRow("image too wide") << nothing + image(16385, 1) << "an image of 16385x1";
    QTest::newRow("image of no pixels") << nothing + image(0, 4) << "an image of 0x4";
    // Claims 4 * 16384 * 16384 bytes, which is 1 GiB, but sends 64. The expected text can come
    // only from judging the dimensions before the pixels arrive; waiting for them would end inside
    // a record.
    QTest::newRow("image over 256 MiB")
        << nothing + recordClaiming(ImageTag, 8 + 4ull * 16384 * 16384,
                                    imagePayload(16384, 16384, QByteArray(64, '\0')))
        << "an image of";
    // Length and payload agree on 8 + 15 = 23 bytes, but 2x2 pixels need 16 bytes, so the fault
    // lies between the dimensions and the length.
    QTest::newRow("image whose length lies")
        << nothing + recordClaiming(ImageTag, 8 + 15, imagePayload(2, 2, QByteArray(15, '\0')))
        << "an image of 2x2 in 23 bytes";
    // Keeps the tag and length, the dimensions and ten of the 16 pixel bytes.
    QTest::newRow("image cut short")
        << nothing + image(2, 2).left(9 + 8 + 10) << "it ends inside a record";

    QTest::newRow("material names a missing image")
        << nothing + image(1, 1) + material(1.0f, 1) << "a material names image 1 of 1";
    QTest::newRow("material colour not a number")
        << nothing + material(std::numeric_limits<float>::infinity(), -1)
        << "a material whose colour is not a number";
    // The extra int makes 24 bytes out of a material's 20.
    QTest::newRow("material of 24 bytes")
        << nothing +
               record(MaterialTag,
                      Bytes().add(0.0f).add(0.0f).add(0.0f).add(0.0f).add(qint32(-1)).add(0).data)
        << "a material of 24 bytes";

    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    MeshRecord outOfRange;
    outOfRange.indices = {0, 1, 3};
    QTest::newRow("index past the vertices")
        << nothing + mesh(outOfRange) + closing << "a mesh's index 3 is past its 3 vertices";
    MeshRecord lyingCount;
    lyingCount.vertexCount = 1000;
    QTest::newRow("vertex count that lies")
        << nothing + mesh(lyingCount) + closing << "a mesh of 1000 vertices and 3 indices in";
    MeshRecord hugeCount;
    // One more than the limit. The expected message spells out the number, so changing maxVertices
    // means changing the text too.
    hugeCount.vertexCount = qint64(ModelStreamFormat::maxVertices) + 1;
    QTest::newRow("vertex count past the limit")
        << nothing + mesh(hugeCount) << "a mesh of 67108865 vertices and 3 indices";
    MeshRecord notTriangles;
    notTriangles.indices = {0, 1};
    QTest::newRow("index count not triangles")
        << nothing + mesh(notTriangles) << "a mesh of 3 vertices and 2 indices";
    MeshRecord missingMaterial;
    missingMaterial.material = 0;
    QTest::newRow("mesh names a missing material")
        << nothing + mesh(missingMaterial) << "a mesh names material 0 of 0";
    MeshRecord badName;
    badName.name = "tree\xc3";
    QTest::newRow("mesh name of bad UTF-8")
        << nothing + mesh(badName) << "a mesh name that is not one line of UTF-8";
    MeshRecord longName;
    longName.name = QByteArray(1025, 'n');
    QTest::newRow("mesh name too long") << nothing + mesh(longName) << "a mesh name of 1025 bytes";
    MeshRecord nanNormal;
    nanNormal.normals[4] = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("normal not a number")
        << nothing + mesh(nanNormal) << "a mesh's vertex holds what is not a number";
    MeshRecord outsideBox;
    // The x of the second vertex, moved to 2 while the box ends at 1.
    outsideBox.positions[3] = 2.0f;
    QTest::newRow("vertex outside the box")
        << nothing + mesh(outsideBox) << "a mesh's vertex lies outside its box";
    MeshRecord invertedBox;
    invertedBox.minimum = {2, 0, 0};
    QTest::newRow("inverted box") << nothing + mesh(invertedBox)
                                  << "a mesh in the box (2, 0, 0) to (1, 1, 0)";
    MeshRecord nanTransform;
    nanTransform.transform[12] = std::numeric_limits<float>::infinity();
    QTest::newRow("transform not a number")
        << nothing + mesh(nanTransform) << "a mesh whose transform is not a number";
    MeshRecord unknownFlags;
    unknownFlags.flags = 4;
    QTest::newRow("unknown flags") << nothing + mesh(unknownFlags) << "a mesh with unknown flags 4";
    // The claimed length is honest, but 40 bytes can't hold the 108 of the fixed part.
    QTest::newRow("mesh header cut short")
        << nothing + recordClaiming(MeshTag, 40, MeshRecord().payload().left(40))
        << "a mesh of 40 bytes";
    // Claims 1 TiB and sends one triangle, so the refusal has to come from the length alone.
    QTest::newRow("mesh longer than any stream")
        << nothing + recordClaiming(MeshTag, quint64(1) << 40, MeshRecord().payload())
        << "it is longer than 16 GiB";

    QTest::newRow("end counts that lie")
        << nothing + mesh(MeshRecord()) + end(2, 0, 0)
        << "it ends after 1 meshes, 0 materials and 0 images, not 2, 0 and 0";
    QTest::newRow("end claims another image")
        << nothing + image(1, 1) + end(0, 0, 2)
        << "it ends after 0 meshes, 0 materials and 1 images, not 0, 0 and 2";
    QTest::newRow("end box not a number")
        << nothing + mesh(MeshRecord()) +
               end(1, 0, 0, {0, 0, 0, 1, std::numeric_limits<float>::quiet_NaN(), 0})
        << "a model in the box";
    QTest::newRow("bytes after the end") << nothing + mesh(MeshRecord()) + closing + "x"
                                         << "bytes follow its end";
    QTest::newRow("no end") << nothing + mesh(MeshRecord()) << "it ends before the model does";
}

void ModelStreamTest::hostileStreamsAreRefused()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, problem);
    // Each stream is read in one feed and then byte by byte, and both must end in the same
    // refusal, whatever the chunk borders cut through.
    for (const int chunk : {int(stream.size()), 1}) {
        const Read read = readInChunks(stream, std::max(chunk, 1));
        QCOMPARE(read.outcome, ModelStreamReader::Outcome::Broken);
        QVERIFY2(read.problem.startsWith(broken + problem), qPrintable(read.problem));
        // The problem has to stay on one line even when the stream itself contains line breaks.
        QVERIFY(!read.problem.contains(QLatin1Char('\n')));
        QVERIFY(!read.model);
    }
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(ModelStreamTest)
#include "tst_modelstream.moc"

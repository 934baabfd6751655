#include "geometry/ColladaLoader.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QStringView>
#include <QVector>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The four lists as raw text. One that the document lacks stays empty and becomes a single 0 in
// toFloats(), too short for a whole item or triangle, so the mesh ends up without vertices.
struct SourceTexts
{
    QString positions;
    QString normals;
    QString texCoords;
    QString indices;
};

// The data of an element's first child node when that is text or CDATA. The
// node's value is its data for both kinds; toCharacterData() would give a
// null node for a CDATA section.
QString elementContent(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    if (first.isText() || first.isCDATASection())
        return first.nodeValue();
    return QString();
}

void readMesh(const QDomElement &mesh, SourceTexts &texts)
{
    for (QDomElement child = mesh.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString id = child.attribute(QStringLiteral("id"));
        // The numbers are expected in the source's first child element. If several ids share an
        // ending, the last one read wins.
        if (id.endsWith(QLatin1String("-mesh-positions")))
            texts.positions = elementContent(child.firstChildElement());
        if (id.endsWith(QLatin1String("-mesh-normals")))
            texts.normals = elementContent(child.firstChildElement());
        if (id.endsWith(QLatin1String("-mesh-map-0")))
            texts.texCoords = elementContent(child.firstChildElement());
        const QString tag = child.tagName();
        if (tag == QLatin1String("triangles") || tag == QLatin1String("polylist")) {
            // Each p replaces the indices read before it, so the last one in the mesh counts. The
            // corner counts of a polylist are not read: its faces must already be triangles.
            for (QDomElement p = child.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
                if (p.tagName() == QLatin1String("p"))
                    texts.indices = elementContent(p);
        }
    }
}

// Only the first geometry of a library counts, and only when it is the
// library's first element and the mesh is its first element.
SourceTexts readSourceTexts(const QDomDocument &document)
{
    SourceTexts texts;
    const QDomElement root = document.documentElement();
    for (QDomElement library = root.firstChildElement(); !library.isNull();
         library = library.nextSiblingElement()) {
        if (library.tagName() != QLatin1String("library_geometries"))
            continue;
        const QDomElement geometry = library.firstChildElement();
        if (geometry.tagName() != QLatin1String("geometry"))
            continue;
        const QDomElement mesh = geometry.firstChildElement();
        if (mesh.tagName() == QLatin1String("mesh"))
            readMesh(mesh, texts);
    }
    return texts;
}

// A piece as QStringView::toFloat() reads it: a plain decimal number of
// Latin-1 digits, signs, points and exponents read at once into a double,
// rounded to float as Qt rounds it; anything else (spaces, "+1", "inf", a
// number beyond float's range or too small for it, stray characters) the
// slower way, by Qt.
float pieceToFloat(QStringView piece, const char *latin1)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const char *end = latin1 + piece.size();
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(latin1, end, value);
    const bool plain = read.ec == std::errc() && read.ptr == end && *latin1 != '+';
    const bool inRange = std::abs(value) <= double(std::numeric_limits<float>::max()) &&
                         (value == 0.0 || float(value) != 0.0f);
    if (plain && inRange)
        return float(value);
#else
    // Standard libraries without floating-point from_chars read it all by Qt.
    Q_UNUSED(latin1);
#endif
    return piece.toFloat();
}

// Splits at every single space, keeping empty pieces, which convert to 0.
// Walks views of the text, so no piece is copied.
QVector<float> toFloats(const QString &text)
{
    const QStringView view(text);
    // Every character that is not Latin-1 becomes '?', which no number holds.
    const QByteArray latin1 = text.toLatin1();
    QVector<float> values;
    values.reserve(static_cast<int>(view.count(QLatin1Char(' ')) + 1));
    qsizetype start = 0;
    for (;;) {
        const qsizetype space = view.indexOf(QLatin1Char(' '), start);
        const qsizetype end = space < 0 ? view.size() : space;
        values.append(pieceToFloat(view.mid(start, end - start), latin1.constData() + start));
        if (space < 0)
            return values;
        start = space + 1;
    }
}

// Index values are stored as floats and truncated toward zero. An index is
// usable only if its whole item of `width` floats lies inside the array.
bool toItemIndex(float value, int width, int arraySize, int &index)
{
    // NaN compares false with everything, so it would pass the range test below and reach the cast
    // to int, which is undefined for it.
    if (!std::isfinite(value))
        return false;
    const float truncated = std::trunc(value);
    // The integer division counts whole items only: 10 floats of width 3 hold 3 items, so index 2
    // passes and 3 is refused. A value of -0.5 truncates to zero and passes as item 0.
    if (truncated < 0.0f || truncated >= static_cast<float>(arraySize / width))
        return false;
    index = static_cast<int>(truncated);
    return true;
}

// Item numbers, not float offsets: they are multiplied by 3 for positions and normals and by 2 for
// texture coordinates when read.
struct Corner
{
    int position;
    int normal;
    int texCoord;
};

// Stops at the first bad index and leaves the remaining fields of the corner unset, so the corner
// may be read only after a true result.
bool toCorner(const float *triple, const QVector<float> &positions, const QVector<float> &normals,
              const QVector<float> &texCoords, Corner &corner)
{
    return toItemIndex(triple[0], 3, positions.size(), corner.position) &&
           toItemIndex(triple[1], 3, normals.size(), corner.normal) &&
           toItemIndex(triple[2], 2, texCoords.size(), corner.texCoord);
}

// Z-up to Y-up: (x, y, z) becomes (x, z, -y).
void appendConverted(QVector<float> &out, const QVector<float> &in, int item)
{
    // This is a pure rotation about the x axis, so it serves normals as well as positions and
    // keeps the triangles' winding.
    const float *v = in.constData() + 3 * item;
    out.append(v[0]);
    out.append(v[2]);
    out.append(-v[1]);
}

void upload(QOpenGLBuffer &buffer, const QVector<float> &values)
{
    buffer.create();
    buffer.bind();
    buffer.allocate(values.constData(), static_cast<int>(values.size() * sizeof(float)));
}

} // namespace

MeshArrays ColladaLoader::expand(const QByteArray &document)
{
    QDomDocument dom;
    if (!dom.setContent(document, false))
        return MeshArrays();

    const SourceTexts texts = readSourceTexts(dom);
    const QVector<float> positions = toFloats(texts.positions);
    const QVector<float> normals = toFloats(texts.normals);
    const QVector<float> texCoords = toFloats(texts.texCoords);
    const QVector<float> indices = toFloats(texts.indices);

    // Three corners of three indices each; the nines in the reserve calls are three corners of
    // three floats. With 20 index values there are 2 triangles, and the last 2 values are ignored.
    constexpr int valuesPerTriangle = 9;
    const int triangleCount = indices.size() / valuesPerTriangle;
    MeshArrays mesh;
    mesh.positions.reserve(triangleCount * 9);
    mesh.normals.reserve(triangleCount * 9);
    mesh.texCoords.reserve(triangleCount * 6);
    for (int t = 0; t < triangleCount; ++t) {
        Corner corners[3];
        const float *triangle = indices.constData() + t * valuesPerTriangle;
        // All three corners are checked before anything is appended, so a dropped triangle leaves
        // no stray corner and the three arrays stay in step.
        if (!toCorner(triangle, positions, normals, texCoords, corners[0]) ||
            !toCorner(triangle + 3, positions, normals, texCoords, corners[1]) ||
            !toCorner(triangle + 6, positions, normals, texCoords, corners[2]))
            continue;
        for (const Corner &corner : corners) {
            appendConverted(mesh.positions, positions, corner.position);
            appendConverted(mesh.normals, normals, corner.normal);
            mesh.texCoords.append(texCoords[2 * corner.texCoord]);
            mesh.texCoords.append(texCoords[2 * corner.texCoord + 1]);
        }
        mesh.vertexCount += 3;
    }
    return mesh;
}

namespace {

void setBounds(MeshData &meshData, const QVector<float> &positions)
{
    if (positions.size() < 3)
        return;
    // Starts from the first vertex, not from zero: a mesh reaching from x = 2 to x = 5 would
    // otherwise get a minimum of 0.
    meshData.minimum = meshData.maximum = QVector3D(positions[0], positions[1], positions[2]);
    for (int index = 0; index + 2 < positions.size(); index += 3)
        for (int axis = 0; axis < 3; ++axis) {
            meshData.minimum[axis] = qMin(meshData.minimum[axis], positions[index + axis]);
            meshData.maximum[axis] = qMax(meshData.maximum[axis], positions[index + axis]);
        }
}

} // namespace

MeshData ColladaLoader::load(const QString &path) const
{
    MeshData meshData;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << QStringLiteral("Failed to open file: ") + path;
        return meshData;
    }
    const MeshArrays mesh = expand(file.readAll());
    file.close();

    // A file that opens but yields no triangles still gets buffers, with nothing in them;
    // vertexCount 0 marks this case as well as the unopened file.
    meshData.vertexCount = mesh.vertexCount;
    setBounds(meshData, mesh.positions);
    upload(meshData.positionBuffer, mesh.positions);
    upload(meshData.normalBuffer, mesh.normals);
    upload(meshData.texCoordBuffer, mesh.texCoords);
    return meshData;
}

int ColladaLoader::triangleCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return expand(file.readAll()).vertexCount / 3;
}

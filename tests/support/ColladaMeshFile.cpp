/*
 * Reads a COLLADA mesh through a DOM and checks it strictly, stopping at the first error. load()
 * fills the position, normal and texture coordinate lists from their sources before readCorners()
 * runs, because the corner indices are checked against the sizes of those lists. Failures go
 * through fail(), which keeps the message and returns the false that callers pass on.
 */
#include "ColladaMeshFile.h"

#include <QFile>

namespace {

// Turns z-up vectors into y-up ones, a quarter turn about the x axis: (1, 2, 3) becomes (1, 3,
// -2).
QVector<QVector3D> toYUp(const QVector<float> &values)
{
    QVector<QVector3D> vectors;
    for (int i = 0; i + 2 < values.size(); i += 3)
        vectors.append(QVector3D(values.at(i), values.at(i + 2), -values.at(i + 1)));
    return vectors;
}

QVector<QVector2D> pairs(const QVector<float> &values)
{
    QVector<QVector2D> vectors;
    for (int i = 0; i + 1 < values.size(); i += 2)
        vectors.append(QVector2D(values.at(i), values.at(i + 1)));
    return vectors;
}

} // namespace

bool ColladaMeshFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open ") + path);
    QString parseError;
    if (!dom.setContent(&file, &parseError))
        return fail(parseError);
    QVector<float> positions;
    QVector<float> normals;
    QVector<float> texCoords;
    // The first failing source ends the chain, so its message is the one kept.
    if (!readFloats(QStringLiteral("-mesh-positions"), 3, positions) ||
        !readFloats(QStringLiteral("-mesh-normals"), 3, normals) ||
        !readFloats(QStringLiteral("-mesh-map-0"), 2, texCoords))
        return false;
    positionList = toYUp(positions);
    normalList = toYUp(normals);
    texCoordList = pairs(texCoords);
    return readCorners();
}

bool ColladaMeshFile::fail(const QString &message)
{
    error = message;
    return false;
}

// Appends to values; stride serves only the final check for whole tuples. A missing source ends up
// as a null float_array and fails too.
bool ColladaMeshFile::readFloats(const QString &idSuffix, int stride, QVector<float> &values)
{
    const QDomElement array = sourceEndingWith(idSuffix).firstChildElement("float_array");
    if (array.isNull())
        return fail(idSuffix + ": no float_array");
    // Empty pieces are kept, so a doubled space or an empty array fails as not a number.
    const QStringList pieces = array.text().split(QLatin1Char(' '));
    for (const QString &piece : pieces) {
        bool ok = false;
        values.append(piece.toFloat(&ok));
        if (!ok)
            return fail(idSuffix + ": not a number: '" + piece + "'");
    }
    if (values.size() % stride != 0)
        return fail(idSuffix + ": not a whole number of tuples");
    return true;
}

bool ColladaMeshFile::readCorners()
{
    // Only the document's first p element is read. Without one, the text is empty and splits into
    // a single piece, which the next check rejects.
    const QDomElement p = dom.elementsByTagName("p").item(0).toElement();
    const QStringList pieces = p.text().split(QLatin1Char(' '));
    // A triangle takes 9 indices: three corners of position, normal and texture coordinate.
    if (pieces.size() % 9 != 0)
        return fail(QStringLiteral("p: not a whole number of triangles"));
    QVector<int> indices;
    for (const QString &piece : pieces) {
        bool ok = false;
        indices.append(piece.toInt(&ok));
        if (!ok || indices.last() < 0)
            return fail("p: not an index: '" + piece + "'");
    }
    for (int i = 0; i < indices.size(); i += 3) {
        const Corner corner{indices.at(i), indices.at(i + 1), indices.at(i + 2)};
        // Negative indices were refused above, so only the upper bounds remain to be checked.
        // Indices 3 to 5 form corner 1, the number the message gives.
        if (corner.position >= positionList.size() || corner.normal >= normalList.size() ||
            corner.texCoord >= texCoordList.size())
            return fail(QStringLiteral("p: index out of range at corner %1").arg(i / 3));
        cornerList.append(corner);
    }
    return true;
}

// Returns the first match in document order, whatever precedes the suffix in its id, or a null
// element if there is none.
QDomElement ColladaMeshFile::sourceEndingWith(const QString &idSuffix) const
{
    const QDomNodeList sources = dom.elementsByTagName("source");
    for (int i = 0; i < sources.size(); ++i) {
        const QDomElement source = sources.item(i).toElement();
        if (source.attribute("id").endsWith(idSuffix))
            return source;
    }
    return QDomElement();
}

/*
 * Streams a mesh to disk as XML in one forward pass: the static entry point opens the file, and a
 * short-lived writer object emits the header, the geometry, the node tree and the scene reference
 * in that order. The sections find each other only through id strings, mostly the model name plus
 * a fixed suffix, so a suffix changed where it is defined must change wherever it is referenced.
 * Positions and normals are turned to the file's axes on the way out; texture coordinates and
 * indices pass through unchanged.
 */
#include "ColladaWriter.h"

#include <QFile>

#include <cmath>

namespace {

// Fixed so that regenerating an unchanged model gives the same bytes.
const QString timestamp = QStringLiteral("2013-06-01T00:00:00");

// Seven significant digits; anything within rounding of zero, including
// -0, is written as 0.
QString number(float value)
{
    if (std::abs(value) < 5e-7f)
        return QStringLiteral("0");
    // Seven digits hide the noise of widening to double: 0.1f widens to 0.10000000149 and is
    // written as 0.1.
    return QString::number(double(value), 'g', 7);
}

QString joined(const QVector<float> &values)
{
    QStringList pieces;
    pieces.reserve(values.size());
    for (float value : values)
        pieces.append(number(value));
    return pieces.join(QLatin1Char(' '));
}

QString joined(const QVector<int> &values)
{
    QStringList pieces;
    pieces.reserve(values.size());
    for (int value : values)
        pieces.append(QString::number(value));
    return pieces.join(QLatin1Char(' '));
}

// Scene (x, y, z) with Y up is file (x, -z, y) with Z up.
QVector<float> toZUp(const QVector<QVector3D> &vectors)
{
    QVector<float> values;
    values.reserve(vectors.size() * 3);
    // This is a quarter turn about x, not a mirror, so triangles keep their winding and normals
    // can take the same path: (1, 2, 3) becomes (1, -3, 2). The -0 that a zero z produces is
    // cleaned up by number().
    for (const QVector3D &v : vectors)
        values << v.x() << -v.z() << v.y();
    return values;
}

QVector<float> flattened(const QVector<QVector2D> &vectors)
{
    QVector<float> values;
    values.reserve(vectors.size() * 2);
    for (const QVector2D &v : vectors)
        values << v.x() << v.y();
    return values;
}

} // namespace

// Returns false if the file cannot be opened or written. The old content is gone once the open
// succeeds, so a later failure can leave a partial file behind.
bool ColladaWriter::write(const Mesh &mesh, const QString &name, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The writer keeps a pointer to the file, so it is declared after it and destroyed before it.
    ColladaWriter writer(&file, name);
    writer.writeDocument(mesh);
    // The stream's error flag stays set once a write has failed, so one check at the end covers
    // the whole document. The flush pushes out what the file still buffers, so that an error there
    // also reaches the caller.
    return !writer.xml.hasError() && file.flush();
}

ColladaWriter::ColladaWriter(QIODevice *device, const QString &name) : xml(device), name(name)
{
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
}

void ColladaWriter::writeDocument(const Mesh &mesh)
{
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("COLLADA"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.collada.org/2005/11/COLLADASchema"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4.1"));
    writeAsset();
    writeGeometry(mesh);
    writeVisualScene();
    xml.writeStartElement(QStringLiteral("scene"));
    // An empty element still accepts attributes until the next item is written and takes no end
    // call of its own; the two ends below close scene and COLLADA.
    xml.writeEmptyElement(QStringLiteral("instance_visual_scene"));
    xml.writeAttribute(QStringLiteral("url"), QStringLiteral("#Scene"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}

void ColladaWriter::writeAsset()
{
    xml.writeStartElement(QStringLiteral("asset"));
    xml.writeStartElement(QStringLiteral("contributor"));
    xml.writeTextElement(QStringLiteral("authoring_tool"), QStringLiteral("modelgen"));
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("created"), timestamp);
    xml.writeTextElement(QStringLiteral("modified"), timestamp);
    xml.writeEmptyElement(QStringLiteral("unit"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("meter"));
    xml.writeAttribute(QStringLiteral("meter"), QStringLiteral("1"));
    // Must agree with the axes that toZUp() produces.
    xml.writeTextElement(QStringLiteral("up_axis"), QStringLiteral("Z_UP"));
    xml.writeEndElement();
}

void ColladaWriter::writeGeometry(const Mesh &mesh)
{
    xml.writeStartElement(QStringLiteral("library_geometries"));
    xml.writeStartElement(QStringLiteral("geometry"));
    xml.writeAttribute(QStringLiteral("id"), name + QStringLiteral("-mesh"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeStartElement(QStringLiteral("mesh"));
    // The suffixes given here are the targets that writeVertices() and writePolylist() refer to.
    writeSource(QStringLiteral("-mesh-positions"), toZUp(mesh.positions()), {"X", "Y", "Z"});
    writeSource(QStringLiteral("-mesh-normals"), toZUp(mesh.normals()), {"X", "Y", "Z"});
    writeSource(QStringLiteral("-mesh-map-0"), flattened(mesh.texCoords()), {"S", "T"});
    writeVertices();
    writePolylist(mesh);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

void ColladaWriter::writeSource(const QString &suffix, const QVector<float> &values,
                                const QStringList &params)
{
    const QString id = name + suffix;
    xml.writeStartElement(QStringLiteral("source"));
    xml.writeAttribute(QStringLiteral("id"), id);
    xml.writeStartElement(QStringLiteral("float_array"));
    xml.writeAttribute(QStringLiteral("id"), id + QStringLiteral("-array"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(values.size()));
    xml.writeCharacters(joined(values));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("technique_common"));
    xml.writeStartElement(QStringLiteral("accessor"));
    xml.writeAttribute(QStringLiteral("source"), "#" + id + QStringLiteral("-array"));
    // The array counts floats, the accessor counts whole tuples: 8 positions give an array count
    // of 24, a stride of 3 and an accessor count of 8. params must therefore not be empty, and its
    // length must divide the number of values.
    xml.writeAttribute(QStringLiteral("count"), QString::number(values.size() / params.size()));
    xml.writeAttribute(QStringLiteral("stride"), QString::number(params.size()));
    for (const QString &param : params) {
        xml.writeEmptyElement(QStringLiteral("param"));
        xml.writeAttribute(QStringLiteral("name"), param);
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("float"));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

// The polylist's VERTEX input does not name the positions directly; it points at this element,
// which passes the reference on to the position source.
void ColladaWriter::writeVertices()
{
    xml.writeStartElement(QStringLiteral("vertices"));
    xml.writeAttribute(QStringLiteral("id"), name + QStringLiteral("-mesh-vertices"));
    xml.writeEmptyElement(QStringLiteral("input"));
    xml.writeAttribute(QStringLiteral("semantic"), QStringLiteral("POSITION"));
    xml.writeAttribute(QStringLiteral("source"), "#" + name + QStringLiteral("-mesh-positions"));
    xml.writeEndElement();
}

void ColladaWriter::writePolylist(const Mesh &mesh)
{
    const QVector<Mesh::Triangle> &triangles = mesh.triangles();
    xml.writeStartElement(QStringLiteral("polylist"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(triangles.size()));
    const QStringList semantics{"VERTEX", "NORMAL", "TEXCOORD"};
    const QStringList suffixes{"-mesh-vertices", "-mesh-normals", "-mesh-map-0"};
    // The loop index doubles as the input's offset, so both lists and the order in which each
    // corner's indices are appended below must match: vertex 0, normal 1, texture coordinate 2.
    for (int offset = 0; offset < semantics.size(); ++offset) {
        xml.writeEmptyElement(QStringLiteral("input"));
        xml.writeAttribute(QStringLiteral("semantic"), semantics.at(offset));
        xml.writeAttribute(QStringLiteral("source"), "#" + name + suffixes.at(offset));
        xml.writeAttribute(QStringLiteral("offset"), QString::number(offset));
        if (semantics.at(offset) == QLatin1String("TEXCOORD"))
            xml.writeAttribute(QStringLiteral("set"), QStringLiteral("0"));
    }
    // One 3 per triangle, as a polylist states the size of each polygon; two triangles give "3 3".
    xml.writeTextElement(QStringLiteral("vcount"), joined(QVector<int>(triangles.size(), 3)));
    QVector<int> indices;
    // Three corners of three indices each make 9 per triangle. A triangle with corners (0, 0, 0),
    // (1, 0, 1) and (2, 0, 2) is written as 0 0 0 1 0 1 2 0 2.
    indices.reserve(triangles.size() * 9);
    for (const Mesh::Triangle &triangle : triangles)
        for (const Mesh::Corner &corner : triangle)
            indices << corner.position << corner.normal << corner.texCoord;
    xml.writeTextElement(QStringLiteral("p"), joined(indices));
    xml.writeEndElement();
}

void ColladaWriter::writeVisualScene()
{
    xml.writeStartElement(QStringLiteral("library_visual_scenes"));
    xml.writeStartElement(QStringLiteral("visual_scene"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("Scene"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Scene"));
    xml.writeStartElement(QStringLiteral("node"));
    xml.writeAttribute(QStringLiteral("id"), name);
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("NODE"));
    xml.writeStartElement(QStringLiteral("matrix"));
    xml.writeAttribute(QStringLiteral("sid"), QStringLiteral("transform"));
    // The identity matrix: the vertices are already in their final place and axes, so the node
    // adds no transform.
    xml.writeCharacters(QStringLiteral("1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"));
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("instance_geometry"));
    // The node's id is the bare name and the geometry's carries the -mesh suffix, which keeps the
    // two apart.
    xml.writeAttribute(QStringLiteral("url"), "#" + name + QStringLiteral("-mesh"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

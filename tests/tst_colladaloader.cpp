/*
 * Checks how COLLADA text becomes flat vertex arrays. Small helpers wrap number lists in source,
 * polylist, library and document elements, and the tests pass the resulting bytes to
 * ColladaLoader::expand and compare the arrays that come back. The table in expand_data covers
 * which elements are found, how lists are split and which triangles are dropped, while separate
 * tests cover axis conversion, texture coordinates and the reading of single numbers. The last
 * test goes through load with a path that cannot be opened.
 */
#include "geometry/ColladaLoader.h"

#include <QtTest>
#include <cmath>
#include <cstring>

// Small documents in the exporter's layout; every fixture's mesh is "A".
static QString source(const QString &suffix, const QString &values)
{
    // The count attribute stays 0 whatever the list holds, so the expected results depend on the
    // values being counted from the text. The two-argument arg() fills both places in one pass,
    // leaving any "%1" inside the values alone.
    return QStringLiteral("<source id=\"A-mesh-%1\"><float_array count=\"0\">%2</float_array>"
                          "<technique_common/></source>")
        .arg(suffix, values);
}

static QString polylist(const QString &indices)
{
    // The index list is read in threes: position, normal, texture coordinate. The declared input,
    // count and vcount stay the same even for rows with several triangles or none.
    return QStringLiteral("<polylist count=\"1\"><input semantic=\"VERTEX\" offset=\"0\"/>"
                          "<vcount>3</vcount><p>%1</p></polylist>")
        .arg(indices);
}

static QString library(const QString &meshContent)
{
    return QStringLiteral("<library_geometries><geometry id=\"A-mesh\"><mesh>%1</mesh></geometry>"
                          "</library_geometries>")
        .arg(meshContent);
}

static QByteArray document(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\"?><COLLADA><asset/>%1</COLLADA>")
        .arg(body)
        .toUtf8();
}

// One triangle stored Z-up: (0,0,0), (1,0,0), (0,1,0), all with normal (0,0,1).
static const QString positions = source("positions", "0 0 0 1 0 0 0 1 0");
// A single normal, so 0 is the only valid normal index in rows that use this source.
static const QString normals = source("normals", "0 0 1");
static const QString texCoords = source("map-0", "0 0 1 0 0 1");
// Built from the three strings above, so it must stay below them: globals in one file are
// initialised in the order they are written.
static const QString sources = positions + normals + texCoords;
// Three corners of three indices each: (0, 0, 0), (1, 0, 1) and (2, 0, 2).
static const QString triangle = "0 0 0 1 0 1 2 0 2";
// Each stored (x, y, z) comes out as (x, z, -y), so the corner (0, 1, 0) becomes (0, 0, -1).
// Negated zeros compare equal to the plain zeros written here.
static const QVector<float> trianglePositions{0, 0, 0, 1, 0, 0, 0, 0, -1};

class ColladaLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void expand_data();
    void expand();
    void convertsAxesOfPositionsAndNormals();
    void keepsTextureCoordinatesAsStored();
    void readsEveryNumberAsQtReadsIt_data();
    void readsEveryNumberAsQtReadsIt();
    void unreadableFileIsReported();
};

// An expected list of none means that no triangle survives; expand() then also requires empty
// normals and texture coordinates.
void ColladaLoaderTest::expand_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QVector<float>>("expectedPositions");

    const QVector<float> none;
    QTest::newRow("one triangle") << document(library(sources + polylist(triangle)))
                                  << trianglePositions;
    QTest::newRow("triangles element")
        << document(library(sources + "<triangles count=\"1\"><p>" + triangle + "</p></triangles>"))
        << trianglePositions;
    QTest::newRow("sources found by id wherever they stand")
        << document(library(texCoords + polylist(triangle) + normals + positions))
        << trianglePositions;
    // The list splits into 0, an empty piece, 1, 2, 5 and 6. The empty piece reads as 0, giving
    // the positions (0, 0, 1) and (2, 5, 6), which turn into (0, 1, -0) and (2, 6, -5).
    QTest::newRow("double space gives an empty piece")
        << document(library(source("positions", "0  1 2 5 6") + normals + texCoords +
                            polylist("0 0 0 1 0 0 0 0 0")))
        << QVector<float>{0, 1, -0.0f, 2, 6, -5, 0, 1, 0};
    QTest::newRow("fractional index truncates")
        << document(library(sources + polylist("0 0 0 1.9 0 1 2.9 0 2.5"))) << trianglePositions;
    // The first list would give three copies of corner 2, so using it, or joining both lists,
    // would show in the result.
    QTest::newRow("only the last index list counts")
        << document(library(sources + polylist("2 0 0 2 0 0 2 0 0") + polylist(triangle)))
        << trianglePositions;
    QTest::newRow("geometry must be the library's first element")
        << document("<library_geometries><asset/><geometry id=\"A-mesh\"><mesh>" + sources +
                    polylist(triangle) + "</mesh></geometry></library_geometries>")
        << none;
    QTest::newRow("mesh must be the geometry's first element")
        << document("<library_geometries><geometry id=\"A-mesh\"><extra/><mesh>" + sources +
                    polylist(triangle) + "</mesh></geometry></library_geometries>")
        << none;
    QTest::newRow("comments and white space before elements do not count")
        << document("<library_geometries> <!-- x --> <geometry id=\"A-mesh\"><!-- y --><mesh>" +
                    sources + polylist(triangle) + "</mesh></geometry></library_geometries>")
        << trianglePositions;
    // The second library holds an index list but no sources: the list replaces the first one,
    // while the sources read earlier stay in use.
    QTest::newRow("a second library replaces what it matches")
        << document(library(sources + polylist("2 0 0 2 0 0 2 0 0")) + library(polylist(triangle)))
        << trianglePositions;
    QTest::newRow("index list in a CDATA section")
        << document(library(sources + polylist("<![CDATA[" + triangle + "]]>")))
        << trianglePositions;
    QTest::newRow("positions in a CDATA section")
        << document(library(source("positions", "<![CDATA[0 0 0 1 0 0 0 1 0]]>") + normals +
                            texCoords + polylist(triangle)))
        << trianglePositions;
    // The CDATA section is a node of its own, so only the six indices before it are read, too few
    // for a triangle.
    QTest::newRow("only the first text node counts")
        << document(library(sources + polylist("0 0 0 1 0 1 <![CDATA[2 0 2]]>"))) << none;
    // The first child of the p element is a comment, not text, so the indices after it are not
    // read.
    QTest::newRow("index list starting with a comment")
        << document(library(sources + "<polylist><p><!-- none -->" + triangle + "</p></polylist>"))
        << none;
    QTest::newRow("no index list") << document(library(sources)) << none;
    QTest::newRow("prefixed names do not match")
        << document("<c:library_geometries xmlns:c=\"urn:x\"><geometry><mesh>" + sources +
                    polylist(triangle) + "</mesh></geometry></c:library_geometries>")
        << none;
    // Only spaces split the list, so "1\n0" is one piece. It is not a number and reads as 0, which
    // moves the third corner to the origin and still leaves nine values.
    QTest::newRow("line break does not separate values")
        << document(library(source("positions", "0 0 0 1 0 0 0 1\n0 0") + normals + texCoords +
                            polylist(triangle)))
        << QVector<float>{0, 0, 0, 1, 0, 0, 0, 0, 0};
    QTest::newRow("partial triangle is dropped")
        << document(library(sources + polylist(triangle + " 0 0 0 1 0 1"))) << trianglePositions;
    // Only the triangle with the bad index goes; the one after it must still be read.
    QTest::newRow("out-of-range position drops its triangle")
        << document(library(sources + polylist("0 0 0 1 0 1 3 0 2 " + triangle)))
        << trianglePositions;
    QTest::newRow("out-of-range normal drops its triangle")
        << document(library(sources + polylist("0 1 0 1 0 1 2 0 2"))) << none;
    QTest::newRow("out-of-range texture coordinate drops its triangle")
        << document(library(sources + polylist("0 0 0 1 0 1 2 0 3"))) << none;
    QTest::newRow("negative index drops its triangle")
        << document(library(sources + polylist("0 0 0 -1 0 1 2 0 2"))) << none;
    // Three triangles with one bad index each: 1e30 fits a float but no int, 1e40 is beyond float,
    // and nan fails every comparison. They have to be rejected before conversion, since turning
    // such a float into an int is undefined in C++.
    QTest::newRow("huge and infinite indices drop their triangles")
        << document(library(
               sources + polylist("0 0 0 1e30 0 1 2 0 2 0 0 0 1e40 0 1 2 0 2 nan 0 0 1 0 1 2 0 2")))
        << none;
    QTest::newRow("missing normals drop every triangle")
        << document(library(positions + texCoords + polylist(triangle))) << none;
    // Eight numbers hold only two whole positions, so index 2 is out of range.
    QTest::newRow("short position array drops the triangle")
        << document(library(source("positions", "0 0 0 1 0 0 0 1") + normals + texCoords +
                            polylist(triangle)))
        << none;
    QTest::newRow("not well-formed XML") << QByteArray("<COLLADA><library_geometries>") << none;
    QTest::newRow("empty document") << QByteArray() << none;
}

void ColladaLoaderTest::expand()
{
    QFETCH(QByteArray, document);
    QFETCH(QVector<float>, expectedPositions);

    const MeshArrays mesh = ColladaLoader::expand(document);
    // The three arrays must stay in step, with three floats of position, three of normal and two
    // of texture coordinate per vertex, so a dropped triangle has to be missing from all of them.
    QCOMPARE(mesh.vertexCount, expectedPositions.size() / 3);
    QCOMPARE(mesh.positions, expectedPositions);
    QCOMPARE(mesh.normals.size(), mesh.vertexCount * 3);
    QCOMPARE(mesh.texCoords.size(), mesh.vertexCount * 2);
}

void ColladaLoaderTest::convertsAxesOfPositionsAndNormals()
{
    // The corners use normals 0, 1 and 0, so (4, 5, 6) must appear in the middle as (4, 6, -5),
    // and normals get the same axis change as positions.
    const QByteArray doc =
        document(library(source("positions", "1 2 3") + source("normals", "0 0 1 4 5 6") +
                         texCoords + polylist("0 0 0 0 1 0 0 0 0")));
    const MeshArrays mesh = ColladaLoader::expand(doc);
    QCOMPARE(mesh.vertexCount, 3);
    QCOMPARE(mesh.positions.mid(0, 3), (QVector<float>{1, 3, -2}));
    QCOMPARE(mesh.normals, (QVector<float>{0, 1, -0.0f, 4, 6, -5, 0, 1, -0.0f}));
}

void ColladaLoaderTest::keepsTextureCoordinatesAsStored()
{
    // The corners pick pairs 1, 0 and 1. Values outside 0 to 1 and the sign of -2 must survive,
    // with no flip of the second coordinate.
    const QByteArray doc = document(library(
        positions + normals + source("map-0", "0.25 0.75 1.5 -2") + polylist("0 0 1 1 0 0 2 0 1")));
    const MeshArrays mesh = ColladaLoader::expand(doc);
    QCOMPARE(mesh.texCoords, (QVector<float>{1.5f, -2, 0.25f, 0.75f, 1.5f, -2}));
}

void ColladaLoaderTest::readsEveryNumberAsQtReadsIt_data()
{
    QTest::addColumn<QString>("piece");
    // The loop covers signs, exponents, values too small or too large for a float, and text that
    // is no number. Each piece also serves as its row's name.
    for (const char *piece : {"1.5",
                              "-0.25",
                              "+2",
                              "1e3",
                              "1E-3",
                              ".5",
                              "5.",
                              "-0",
                              "1e-50",
                              "-1e-50",
                              "1e-46",
                              "-1e-46",
                              "1e-40",
                              "1e39",
                              "-1e39",
                              "1e400",
                              "3.4028235e38",
                              "3.4028236e38",
                              "0.1000000000000000055511151231257827",
                              "7.038531e-26",
                              "inf",
                              "-inf",
                              "nan",
                              "0x10",
                              "1,5",
                              "1e",
                              "-",
                              "--1",
                              "12abc"})
        QTest::newRow(piece) << QString::fromLatin1(piece);
    // White space other than a plain space stays inside the piece, so it reaches the number
    // reading itself.
    QTest::newRow("a line break after") << QStringLiteral("1.5\n");
    QTest::newRow("a tab before") << QStringLiteral("\t2");
    QTest::newRow("an Arabic-Indic digit") << QString(QChar(0x0661));
    QTest::newRow("a vulgar fraction") << QString(QChar(0x00bd));
}

// Every piece of a number array is the float that Qt's own reading of the
// piece gives, to the bit, however the piece is written.
void ColladaLoaderTest::readsEveryNumberAsQtReadsIt()
{
    QFETCH(QString, piece);
    // The piece becomes the first of six values, and the first corner uses texture coordinate 0,
    // so the result lands in texCoords.at(0).
    const QByteArray doc = document(
        library(positions + normals + source("map-0", piece + " 0 1 0 0 1") + polylist(triangle)));
    const MeshArrays mesh = ColladaLoader::expand(doc);
    // Stops the test if the triangle was dropped, since at(0) below needs a filled array.
    QCOMPARE(mesh.vertexCount, 3);
    const float expected = QStringView(piece).toFloat();
    const float read = mesh.texCoords.at(0);
    // Comparing bytes tells -0 from 0, which == would not. Two NaNs are accepted whatever their
    // bits, because a NaN has many encodings.
    QVERIFY2(std::memcmp(&expected, &read, sizeof read) == 0 ||
                 (std::isnan(expected) && std::isnan(read)),
             qPrintable(QStringLiteral("%1, not %2").arg(double(read)).arg(double(expected))));
}

void ColladaLoaderTest::unreadableFileIsReported()
{
    const QString path = QStringLiteral("/no/such/Model.dae");
    // The message must be announced before load runs, and the test fails if it never arrives. The
    // inner quotes are part of the text, as qDebug prints a QString in quotes.
    QTest::ignoreMessage(QtDebugMsg, "\"Failed to open file: /no/such/Model.dae\"");
    const MeshData mesh = ColladaLoader().load(path);
    // A failed load still returns a mesh, one with no vertices and no buffer created, so callers
    // can tell it by its vertex count.
    QCOMPARE(mesh.vertexCount, 0);
    QVERIFY(!mesh.positionBuffer.isCreated());
    QVERIFY(!mesh.normalBuffer.isCreated());
    QVERIFY(!mesh.texCoordBuffer.isCreated());
}

QTEST_GUILESS_MAIN(ColladaLoaderTest)
#include "tst_colladaloader.moc"

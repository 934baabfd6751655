#include "MatrixCompare.h"
#include "geometry/TexturedObject.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtTest>

namespace {

void upload(QOpenGLBuffer &buffer, const float *data, int floats)
{
    buffer.create();
    buffer.bind();
    buffer.allocate(data, floats * int(sizeof(float)));
}

// One triangle, enough for a draw to reach the program.
MeshData oneTriangle()
{
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const float texCoords[] = {0, 0, 1, 0, 0, 1};
    MeshData mesh;
    mesh.vertexCount = 3;
    upload(mesh.positionBuffer, positions, 9);
    upload(mesh.normalBuffer, normals, 9);
    upload(mesh.texCoordBuffer, texCoords, 6);
    return mesh;
}

} // namespace

// The matrices a draw hands to the default program, read back from the
// program itself.
class TexturedObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawSetsTheMatricesOfItsPlace_data();
    void drawSetsTheMatricesOfItsPlace();

private:
    QMatrix4x4 uniformMatrix(const char *name);

    QOffscreenSurface surface;
    QOpenGLContext context;
    QOpenGLShaderProgram program;
};

void TexturedObjectTest::initTestCase()
{
    surface.create();
    QVERIFY(context.create() && context.makeCurrent(&surface));
    QVERIFY(
        program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/default.vert"));
    QVERIFY(
        program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/default.frag"));
    QVERIFY(program.link());
}

QMatrix4x4 TexturedObjectTest::uniformMatrix(const char *name)
{
    QMatrix4x4 matrix;
    context.functions()->glGetUniformfv(program.programId(), program.uniformLocation(name),
                                        matrix.data());
    return matrix;
}

void TexturedObjectTest::drawSetsTheMatricesOfItsPlace_data()
{
    QTest::addColumn<QVector3D>("position");
    QTest::addColumn<QVector3D>("scale");
    // The inverse transpose of translate(position) * scale(scale), by row.
    QTest::addColumn<QMatrix4x4>("normalMatrix");

    QTest::newRow("moved, not scaled")
        << QVector3D(3, 0, 3) << QVector3D(1, 1, 1)
        << QMatrix4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 0, -3, 1);
    QTest::newRow("scaled by 2") << QVector3D(0, 0, 0) << QVector3D(2, 2, 2)
                                 << QMatrix4x4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0,
                                               1);
    QTest::newRow("moved and scaled unevenly")
        << QVector3D(3, 1, 3) << QVector3D(2, 4, 0.5f)
        << QMatrix4x4(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -1.5f, -0.25f, -6, 1);
}

void TexturedObjectTest::drawSetsTheMatricesOfItsPlace()
{
    QFETCH(QVector3D, position);
    QFETCH(QVector3D, scale);
    QFETCH(QMatrix4x4, normalMatrix);

    TexturedObject object(&program, oneTriangle(), ":/Assets/Models/Ground.png");
    object.position = position;
    object.scale = scale;
    QMatrix4x4 projView;
    projView.perspective(50.0f, 1.6f, 0.1f, 500.0f);
    object.draw(projView);

    QMatrix4x4 model;
    model.translate(position);
    model.scale(scale);
    QVERIFY2(nearlyEqual(uniformMatrix("uNormalMatrix"), normalMatrix),
             text(uniformMatrix("uNormalMatrix")));
    QVERIFY2(nearlyEqual(uniformMatrix("uModelMatrix"), model),
             text(uniformMatrix("uModelMatrix")));
    QVERIFY2(nearlyEqual(uniformMatrix("uMvpMatrix"), projView * model),
             text(uniformMatrix("uMvpMatrix")));
}

QTEST_MAIN(TexturedObjectTest)
#include "tst_texturedobject.moc"

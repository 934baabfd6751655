// A textured object drawn alone with the default program, as the start camera
// sees it: it covers the pixels where its position and scale put its mesh,
// and the light falls on it as on the placed triangle's own slope.
#include "CameraPose.h"
#include "Masks.h"
#include "SceneLayout.h"
#include "TestProfile.h"
#include "geometry/TexturedObject.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLVertexArrayObject>
#include <QTemporaryDir>
#include <QtTest>
#include <array>

namespace {

using Triangle = std::array<QVector3D, 3>;

// Sloped, facing up and towards +z.
constexpr Triangle meshTriangle{{{-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.0f, 1.0f, -0.5f}}};
// The texture's only colour, dark enough that no light saturates it.
constexpr int textureGrey = 200;
// Used for both the framebuffer and the projection; the pixel by pixel comparison holds only while
// the two agree.
constexpr QSize frameSize(640, 400);

// The order of the corners decides which way the normal points. For meshTriangle the edges are (1,
// 0, 0) and (0.5, 1, -1), whose cross product (0, 1, 1) points up and towards +z. Corners on one
// line would give a zero vector.
QVector3D normalOf(const Triangle &triangle)
{
    return QVector3D::crossProduct(triangle[1] - triangle[0], triangle[2] - triangle[0])
        .normalized();
}

// The triangle's corners with its own normal at each; every corner samples
// the texture's middle.
MeshArrays meshOf(const Triangle &triangle)
{
    // One normal for all three corners stays constant when interpolated, so the face is lit as
    // flat. The arrays are plain floats: 9 for positions, 9 for normals and 6 for texture
    // coordinates.
    const QVector3D normal = normalOf(triangle);
    MeshArrays mesh;
    mesh.vertexCount = 3;
    for (const QVector3D &corner : triangle) {
        mesh.positions << corner.x() << corner.y() << corner.z();
        mesh.normals << normal.x() << normal.y() << normal.z();
        mesh.texCoords << 0.5f << 0.5f;
    }
    return mesh;
}

// Needs a current context. The size is in bytes, so nine floats take 36. Copies of a QOpenGLBuffer
// refer to the same GL buffer, which is why it can be returned by value.
QOpenGLBuffer uploaded(const QVector<float> &data)
{
    QOpenGLBuffer buffer;
    buffer.create();
    buffer.bind();
    buffer.allocate(data.constData(), data.size() * int(sizeof(float)));
    return buffer;
}

MeshData uploaded(const MeshArrays &mesh)
{
    MeshData data;
    // Counts corners, not floats: 3 here, although the position buffer holds 9 values.
    data.vertexCount = mesh.vertexCount;
    data.positionBuffer = uploaded(mesh.positions);
    data.normalBuffer = uploaded(mesh.normals);
    data.texCoordBuffer = uploaded(mesh.texCoords);
    return data;
}

} // namespace

// Compares what the GPU draws with a placement and lighting computed separately on the CPU.
// initTestCase prepares the context, program and texture file once; each row then builds its own
// object from them and renders it through drawn().
class TexturedObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawShowsTheMeshWhereItsPlacePutsIt_data();
    void drawShowsTheMeshWhereItsPlacePutsIt();

private:
    // The object alone on black, drawn by `projView` into a frame of frameSize.
    QImage drawn(TexturedObject &object, const QMatrix4x4 &projView);

    // The order matters at the end: members are destroyed last to first, so the program and vertex
    // array go before their context, and the context before its surface.
    QOffscreenSurface surface;
    QOpenGLContext context;
    QOpenGLVertexArrayObject vertexArray;
    QOpenGLShaderProgram program;
    // Removes itself with its files when destroyed, so as a member it keeps the texture file in
    // place for each row.
    QTemporaryDir directory;
    QString texturePath;
};

void TexturedObjectTest::initTestCase()
{
    const QSurfaceFormat format = testprofile::applied(QSurfaceFormat::defaultFormat());
    surface.setFormat(format);
    surface.create();
    context.setFormat(format);
    QVERIFY(context.create() && context.makeCurrent(&surface));
    // A driver may hand back another format than the one asked for without create() failing, so
    // the context made is checked too.
    QVERIFY(testprofile::matches(&context));
    QVERIFY(vertexArray.create());
    // Stays bound for the whole run, because a core profile accepts no vertex attributes without a
    // vertex array.
    vertexArray.bind();
    QVERIFY(
        program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/default.vert"));
    QVERIFY(
        program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/default.frag"));
    QVERIFY(program.link());

    // With one colour throughout, filtering and mipmaps cannot change what is sampled, and PNG
    // keeps the value exactly.
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(qRgb(textureGrey, textureGrey, textureGrey));
    texturePath = directory.filePath("grey.png");
    QVERIFY(texture.save(texturePath));
}

QImage TexturedObjectTest::drawn(TexturedObject &object, const QMatrix4x4 &projView)
{
    // Rendered with a depth attachment, which the framebuffer object would not have by default.
    QOpenGLFramebufferObject target(frameSize, QOpenGLFramebufferObject::Depth);
    target.bind();
    QOpenGLFunctions *gl = context.functions();
    gl->glViewport(0, 0, frameSize.width(), frameSize.height());
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A new framebuffer's contents are undefined, and the caller expects black wherever the object
    // is not.
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    object.draw(projView);
    target.release();
    return target.toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows try the position alone, the scale alone, and both together, where scaling after moving
// would put the mesh elsewhere.
void TexturedObjectTest::drawShowsTheMeshWhereItsPlacePutsIt_data()
{
    QTest::addColumn<QVector3D>("position");
    QTest::addColumn<QVector3D>("scale");
    QTest::newRow("moved") << QVector3D(3, 0, 3) << QVector3D(1, 1, 1);
    QTest::newRow("scaled by 2") << QVector3D(0, 0, 0) << QVector3D(2, 2, 2);
    // Uneven scaling turns the slope, and with it the light on the triangle.
    QTest::newRow("moved and scaled unevenly") << QVector3D(0, 1, 0) << QVector3D(2, 0.5f, 3);
}

// Places the triangle on the CPU and projects it to a silhouette, then checks the frame in two
// parts: black outside and the expected grey inside. A band of a pixel on either side of the
// outline is left out, as rasterisation may differ there.
void TexturedObjectTest::drawShowsTheMeshWhereItsPlacePutsIt()
{
    QFETCH(QVector3D, position);
    QFETCH(QVector3D, scale);
    // Uploads fresh buffers for the row, which needs the context that initTestCase made current.
    TexturedObject object(&program, uploaded(meshOf(meshTriangle)), texturePath);
    object.position = position;
    object.scale = scale;
    const ScreenProjection projection = CameraPose().screen(frameSize);
    const QImage frame = drawn(object, projection.projView);

    // Each corner scaled about the mesh's origin, then moved.
    Triangle placed;
    // The product works component by component. In the uneven row the corner (-0.5, 0, 0.5)
    // becomes (-1, 0, 1.5) and, once moved, (-1, 1, 1.5).
    for (int i = 0; i < 3; ++i)
        placed[i] = position + scale * meshTriangle[i];
    const QImage covered = projection.silhouette(meshOf(placed), QVector3D());
    // Growing the silhouette before inverting it leaves the pixels that are clearly outside.
    QImage outside = mask::dilated(covered, 1);
    outside.invertPixels();
    QCOMPARE(colourShare(frame, outside, isBlack), 1.0);

    const QImage inside = mask::eroded(covered, 1);
    // The loop below checks nothing where the mask is empty, so a triangle out of view or too
    // small has to fail here.
    QVERIFY2(mask::count(inside) > 500, qPrintable(QString::number(mask::count(inside))));
    // Taken from the placed corners, as uneven scaling turns it: the mesh's direction (0, 1, 1)
    // becomes (0, 6, 1) before normalising, much closer to straight up.
    const QVector3D normal = normalOf(placed);
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x) {
            if (!mask::isSet(inside, x, y))
                continue;
            // Goes back from the pixel to the world point on the triangle's plane, since the light
            // is worked out for each point. A factor of 0.8 there would give 200 * 0.8 = 160, and
            // 158 to 162 would pass.
            const QVector3D point = projection.pointOnPlane(QPoint(x, y), placed[0], normal);
            const int expected = qRound(textureGrey * scene::litFactor(point, normal));
            const QRgb seen = frame.pixel(x, y);
            QVERIFY2(qAbs(qRed(seen) - expected) <= 2 && qAbs(qGreen(seen) - expected) <= 2 &&
                         qAbs(qBlue(seen) - expected) <= 2,
                     qPrintable(QString("at %1,%2: %3, expected %4 grey")
                                    .arg(x)
                                    .arg(y)
                                    .arg(QColor(seen).name())
                                    .arg(expected)));
        }
}

QTEST_MAIN(TexturedObjectTest)
#include "tst_texturedobject.moc"

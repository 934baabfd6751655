/*
 * Checks a text label from arithmetic to pixels: the matrix that places a glyph, the GL state a
 * draw leaves, the triangles it issues, and the colours it puts in an offscreen framebuffer. The
 * tests share one current GL context, one linked font program and one font built on the he
 * fixture, all set up before the first test. Expected values are worked out by hand from glyph
 * metrics, at 100 descriptor units to one world unit. GL state outlives a test function, so tests
 * that depend on a binding, a viewport or the error flags set or clear it first.
 */
#include "BitmapFontProbe.h"
#include "Colours.h"
#include "FontGlFixture.h"
#include "MatrixCompare.h"
#include "PrimitivesIssued.h"
#include "text/FontDescriptor.h"
#include "text/TextLabel.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QtTest>
#include <memory>

// QFETCH and addColumn carry a Glyph through QVariant, which needs the type registered.
Q_DECLARE_METATYPE(Glyph)

namespace {

const QString heDescriptor = QStringLiteral(FIXTURES_DIR "/he.fnt");
const QString heAtlas = QStringLiteral(FIXTURES_DIR "/he.png");

// Arguments are in descriptor units, with yOffset counted downwards from the label's line.
Glyph glyph(int xOffset, int yOffset, int width, int height, int xAdvance)
{
    Glyph g;
    g.xOffset = xOffset;
    g.yOffset = yOffset;
    g.width = width;
    g.height = height;
    g.xAdvance = xAdvance;
    return g;
}

// A model matrix made of a scale in x and y followed by a translation.
QMatrix4x4 scaledAt(const QVector3D &translation, float scaleX, float scaleY)
{
    // The constructor takes its values row by row, so the translation is the fourth value of the
    // first three rows.
    return QMatrix4x4(scaleX, 0, 0, translation.x(), 0, scaleY, 0, translation.y(), 0, 0, 1,
                      translation.z(), 0, 0, 0, 1);
}

// Where a world point lands in an image under `projView`, in pixels, top row
// first.
QPointF imagePoint(const QImage &image, const QMatrix4x4 &projView, const QVector3D &world)
{
    // map() also divides by w, so the same code serves the identity and the perspective rows.
    const QVector3D ndc = projView.map(world);
    // Clip space has y up and the image has y down, hence the flip. In a 128 pixel image, (-0.52,
    // 0.45) under the identity lands at (30.72, 35.2).
    return QPointF((ndc.x() + 1) / 2 * image.width(), (1 - ndc.y()) / 2 * image.height());
}

// The matrix the font's program holds, as GL reports it.
QVector<float> mvpUniform(QOpenGLShaderProgram &program)
{
    // A 4x4 matrix uniform fills sixteen floats; a shorter buffer would be overrun.
    QVector<float> values(16, 0.0f);
    QOpenGLContext::currentContext()->functions()->glGetUniformfv(
        program.programId(), program.uniformLocation("uMvpMatrix"), values.data());
    return values;
}

} // namespace

class TextLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void placeGlyph_data();
    void placeGlyph();
    void emptyTextOnlyBindsTheFont();
    void primitivesDrawn_data();
    void primitivesDrawn();
    void rendersOrangeWhereTheGlyphIsOpaque_data();
    void rendersOrangeWhereTheGlyphIsOpaque();
    void magnifiedEdgesStaySmooth();

private:
    // Declared before the program so that it is destroyed after it: members go in reverse order.
    FontGlFixture gl;
    QOpenGLShaderProgram program;
    // Owned here, and null until initTestCase has a context and a linked program to build it with.
    BitmapFont *heFont = nullptr;
};

void TextLabelTest::initTestCase()
{
    // A failed QVERIFY returns at once, so the font is not built without a context or a linked
    // program.
    QVERIFY(gl.makeCurrent());
    QVERIFY(FontGlFixture::linkFontProgram(program));
    heFont = new BitmapFont(&program, heDescriptor, heAtlas, 0);
}

void TextLabelTest::cleanupTestCase()
{
    // Runs before the fixture's own members are destroyed. If setup stopped early the pointer is
    // still null and this does nothing.
    delete heFont;
}

void TextLabelTest::placeGlyph_data()
{
    QTest::addColumn<QVector3D>("origin");
    QTest::addColumn<float>("pen");
    QTest::addColumn<Glyph>("glyph");
    QTest::addColumn<QVector3D>("translation");
    QTest::addColumn<float>("scaleX");
    QTest::addColumn<float>("scaleY");
    QTest::addColumn<float>("nextPen");

    const Glyph h = glyph(-2, 5, 47, 59, 57);
    const Glyph e = glyph(-5, 15, 44, 50, 48);
    const QVector3D origin(1, 2, 3);
    // x is 1 - 0.02 = 0.98 and y is 2 - 0.05 = 1.95. The pen moves by the offset plus 0.85 of the
    // advance: -0.02 + 0.57 * 0.85 = 0.4645.
    QTest::newRow("H first") << origin << 0.0f << h << QVector3D(0.98f, 1.95f, 3) << 0.47f << 0.59f
                             << 0.4645f;
    // Starts from the pen H left: 1 + 0.4645 - 0.05 = 1.4145, and the next pen is 0.4145 + 0.408 =
    // 0.8225.
    QTest::newRow("e after H") << origin << 0.4645f << e << QVector3D(1.4145f, 1.85f, 3) << 0.44f
                               << 0.5f << 0.8225f;
    // No area to draw, yet the pen still moves: -0.08 + 0.28 * 0.85 = 0.158.
    QTest::newRow("space") << QVector3D() << 0.0f << glyph(-8, 0, 0, 0, 28)
                           << QVector3D(-0.08f, 0, 0) << 0.0f << 0.0f << 0.158f;
    // A default Glyph has zero metrics, so its quad collapses to a point and the pen stays at 0.5.
    QTest::newRow("missing character")
        << origin << 0.5f << Glyph() << QVector3D(1.5f, 2, 3) << 0.0f << 0.0f << 0.5f;
}

void TextLabelTest::placeGlyph()
{
    QFETCH(QVector3D, origin);
    QFETCH(float, pen);
    QFETCH(Glyph, glyph);
    QFETCH(QVector3D, translation);
    QFETCH(float, scaleX);
    QFETCH(float, scaleY);
    QFETCH(float, nextPen);

    // The call also advances pen in place, which is why the last check compares pen with nextPen.
    const QMatrix4x4 model = TextLabel::placeGlyph(origin, glyph, pen);
    const QMatrix4x4 expected = scaledAt(translation, scaleX, scaleY);
    QVERIFY2(nearlyEqual(model, expected), text(model));
    QVERIFY2(qAbs(pen - nextPen) < 1e-6f, QByteArray::number(pen, 'g', 9));
}

void TextLabelTest::emptyTextOnlyBindsTheFont()
{
    TextLabel label(heFont, QStringLiteral("H"));
    QMatrix4x4 view;
    view.translate(0.1f, 0.2f, 0.0f);
    // Drawing a real glyph first leaves a known matrix in the program, to be compared after the
    // empty draw.
    label.draw(view);
    const QVector<float> matrix = mvpUniform(program);

    QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
    // Unbinding both means the bindings found below can only come from the second draw.
    f->glUseProgram(0);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    label.setText(QString());
    QMatrix4x4 other;
    // A view unlike the first, so that a matrix set by mistake would show up in the comparison.
    other.translate(5, 5, 5);
    label.draw(other);

    GLint current = 0;
    f->glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    QCOMPARE(GLuint(current), program.programId());
    f->glGetIntegerv(GL_TEXTURE_BINDING_2D, &current);
    QCOMPARE(GLuint(current), BitmapFontProbe{*heFont}.texture().textureId());
    // No glyph was set: the font keeps the matrix of the last one drawn.
    QCOMPARE(mvpUniform(program), matrix);
}

void TextLabelTest::primitivesDrawn_data()
{
    QTest::addColumn<bool>("emptyFont");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("triangles");

    // A strip of four vertices is two triangles, so two glyphs make four.
    QTest::newRow("two glyphs, a strip each") << false << "He" << 4;
    QTest::newRow("a missing character still draws") << false << "Z" << 2;
    QTest::newRow("empty text") << false << "" << 0;
    QTest::newRow("empty font") << true << "He" << 0;
}

void TextLabelTest::primitivesDrawn()
{
    QFETCH(bool, emptyFont);
    QFETCH(QString, text);
    QFETCH(int, triangles);

    // Declared before the label, so the font outlives the label that points to it.
    std::unique_ptr<BitmapFont> empty;
    if (emptyFont) {
        const QString absent = QStringLiteral(FIXTURES_DIR "/absent.fnt");
        // Must precede the constructor that logs. The text has to match exactly, double space
        // included, and the test fails if the message never comes.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable("Failed to open the file:  \"" + absent + "\""));
        empty = std::make_unique<BitmapFont>(&program, absent, heAtlas, 0);
    }
    TextLabel label(emptyFont ? empty.get() : heFont, text);

    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    // glGetError clears one flag per call, so errors left by earlier tests are drained before the
    // draw is judged.
    while (f->glGetError() != GL_NO_ERROR) {
    }
    const int primitives = primitivesIssued([&] { label.draw(QMatrix4x4()); });

    QCOMPARE(primitives, triangles);
    QCOMPARE(f->glGetError(), GLenum(GL_NO_ERROR));
}

// Only H's rectangle of the fixture atlas is opaque, so the label shows
// exactly H's box in orange. The box follows from the descriptor: H's quad is
// 0.47 by 0.59 units, 0.02 left of its pen and 0.05 below the label's line;
// the e before it moves the pen by 0.85 of its advance after its own offset,
// -0.05 + 0.48 * 0.85 = 0.358.
void TextLabelTest::rendersOrangeWhereTheGlyphIsOpaque_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector3D>("position");
    QTest::addColumn<QMatrix4x4>("projView");
    // The corners of H's quad in the world, top left and bottom right.
    QTest::addColumn<QVector3D>("hTopLeft");
    QTest::addColumn<QVector3D>("hBottomRight");

    // Left is -0.5 - 0.02 and top is 0.5 - 0.05; adding H's size gives -0.05 and -0.14.
    QTest::newRow("H first, no view")
        << "He" << QVector3D(-0.5f, 0.5f, 0) << QMatrix4x4() << QVector3D(-0.52f, 0.45f, 0)
        << QVector3D(-0.05f, -0.14f, 0);
    QMatrix4x4 perspective;
    perspective.perspective(45, 1, 0.1f, 100);
    // Multiplied on the right of the projection, so points pass through the view first. The label
    // at z = 8 is two units from the eye.
    perspective.lookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    // The pen after e is 0.358, so H's left is -0.6 + 0.358 - 0.02 = -0.262.
    QTest::newRow("H after e, in perspective")
        << "eH" << QVector3D(-0.6f, 0.4f, 8) << perspective << QVector3D(-0.262f, 0.35f, 8)
        << QVector3D(0.208f, -0.24f, 8);
}

void TextLabelTest::rendersOrangeWhereTheGlyphIsOpaque()
{
    QFETCH(QString, text);
    QFETCH(QVector3D, position);
    QFETCH(QMatrix4x4, projView);
    QFETCH(QVector3D, hTopLeft);
    QFETCH(QVector3D, hBottomRight);

    QOpenGLFramebufferObject target(128, 128);
    QVERIFY(target.bind());
    QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
    f->glViewport(0, 0, target.width(), target.height());
    f->glClearColor(0, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT);

    TextLabel label(heFont, text);
    label.setPosition(position);
    label.draw(projView);
    // toImage() puts the top row first, as imagePoint assumes. RGB32 makes alpha opaque, so whole
    // pixels can be compared with qRgb().
    const QImage image = target.toImage().convertToFormat(QImage::Format_RGB32);
    target.release();

    // A pixel's width round the box is left to rasterisation and filtering.
    const QRectF box(imagePoint(image, projView, hTopLeft),
                     imagePoint(image, projView, hBottomRight));
    const QRectF surelyInside = box.adjusted(1, 1, -1, -1);
    const QRectF perhapsInside = box.adjusted(-1, -1, 1, 1);
    int orange = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Rasterisation decides coverage at pixel centres, so the box is tested there too.
            const QPointF centre(x + 0.5, y + 0.5);
            const QRgb pixel = image.pixel(x, y);
            const QString where =
                QString("pixel %1,%2 is %3").arg(x).arg(y).arg(QColor(pixel).name());
            if (surelyInside.contains(centre)) {
                QVERIFY2(isSolidOrange(pixel), qPrintable(where));
                ++orange;
            } else if (!perhapsInside.contains(centre)) {
                QVERIFY2(pixel == qRgb(0, 0, 0), qPrintable(where));
            }
        }
    // Guards against a box so small or so far off the image that the loop checks nothing. In the
    // first row the box is about 30 by 38 pixels.
    QVERIFY2(orange > 200, qPrintable(QString::number(orange)));
}

// Ten screen pixels to an atlas pixel: a distance field sampled with linear
// filtering still gives an edge that ramps pixel by pixel; a blocky edge
// (nearest filtering, or no field) would step in plateaus ten pixels wide.
void TextLabelTest::magnifiedEdgesStaySmooth()
{
    BitmapFont font(&program, ":/Assets/Fonts/Candara.fnt", ":/Assets/Fonts/Candara.png",
                    FontDescriptor::Latin);
    const Glyph h = font.glyphs.value(QStringLiteral("H"));
    // value() gives a default Glyph for an unknown key, and its zero size would make the
    // projection degenerate.
    QVERIFY(h.width > 0 && h.height > 0);
    const float left = h.xOffset / 100.0f;
    const float top = -h.yOffset / 100.0f;
    QMatrix4x4 projection;
    // Fits H's quad exactly to the viewport, counting on the label standing at the origin.
    projection.ortho(left, left + h.width / 100.0f, top - h.height / 100.0f, top, -1.0f, 1.0f);

    // The larger side gets ten pixels per atlas pixel and the other is stretched further: a 47 by
    // 59 glyph gives 590, about 12.6 across.
    const int size = 10 * qMax(h.width, h.height);
    QOpenGLFramebufferObject target(size, size);
    QVERIFY(target.bind());
    QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
    f->glViewport(0, 0, size, size);
    f->glClearColor(0, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT);
    f->glEnable(GL_BLEND);
    // Over black, blending scales the colour by the fragment's alpha, so the red channel read
    // below follows the edge.
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    TextLabel label(&font, QStringLiteral("H"));
    label.draw(projection);
    // Blending belongs to the context and would carry over into later draws.
    f->glDisable(GL_BLEND);
    const QImage image = target.toImage();
    target.release();

    // Along the middle row, from the left edge of the box into the left stem.
    const int row = size / 2;
    // First column that is nearly full red; the walk back from it finds the last nearly black one,
    // and the edge lies between them.
    int inside = 0;
    while (inside < size && qRed(image.pixel(inside, row)) < 250)
        ++inside;
    int outside = inside;
    while (outside > 0 && qRed(image.pixel(outside, row)) > 5)
        --outside;
    QVERIFY2(inside < size / 2, "no stem found");
    const int ramp = inside - outside;
    QVERIFY2(ramp >= 6 && ramp <= 40, qPrintable(QString("edge %1 pixels wide").arg(ramp)));
    int longestPlateau = 0, plateau = 0;
    for (int x = outside + 1; x < inside; ++x) {
        // Counts equal neighbours, so n equal pixels score n - 1: a step ten pixels wide gives 9,
        // while the limit of 2 lets three equal pixels pass.
        plateau = qRed(image.pixel(x, row)) == qRed(image.pixel(x - 1, row)) ? plateau + 1 : 0;
        longestPlateau = qMax(longestPlateau, plateau);
    }
    QVERIFY2(longestPlateau <= 2,
             qPrintable(QString("plateau of %1 pixels").arg(longestPlateau + 1)));
}

// Creates the application object before the test object, so the GL fixture member is constructed
// with one in place.
QTEST_MAIN(TextLabelTest)
#include "tst_textlabel.moc"

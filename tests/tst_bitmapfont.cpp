/*
 * Builds fonts in a live OpenGL context and reads back what they leave on the GPU: buffer contents
 * and sizes, texture state and shader attribute locations. The tests share one context and one
 * linked program, both prepared before the first of them runs. The read-back helpers work on the
 * current context, so a test that makes another one current must give the fixture's back. Tests
 * about linking use a separate program, because fonts built on the shared one may already have
 * changed it.
 */
#include "BitmapFontProbe.h"
#include "FirstFrame.h"
#include "FontGlFixture.h"
#include "WidgetProbe.h"
#include "text/BitmapFont.h"

#include <QOpenGLFunctions>
#include <QtTest>
#include <memory>
#include <qopengl.h>

namespace {

using OffsetsOfKeys = QMap<QString, int>;

// A font of four glyphs whose "H" is third in key order, so its vertices start at 2 * 4 = 8.
const QString heDescriptor = QStringLiteral(FIXTURES_DIR "/he.fnt");
const QString heAtlas = QStringLiteral(FIXTURES_DIR "/he.png");

// Takes its position and count in floats and converts both to bytes for the read. The buffer stays
// bound afterwards.
QVector<float> readFloats(QOpenGLBuffer &buffer, int firstFloat, int count)
{
    QVector<float> values(count);
    buffer.bind();
    buffer.read(firstFloat * int(sizeof(float)), values.data(), count * int(sizeof(float)));
    return values;
}

// Reports on the texture bound to GL_TEXTURE_2D, so the caller has to bind the one it means first.
GLint textureParameter(GLenum name)
{
    GLint value = 0;
    QOpenGLContext::currentContext()->functions()->glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// A level without storage reports width 0, which lets a test tell whether a mipmap level exists.
// QOpenGLFunctions covers only the OpenGL ES 2 calls and lacks this one, hence the global
// function.
GLint levelWidth(GLint level)
{
    GLint width = 0;
    ::glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

} // namespace

class BitmapFontTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void slotsFollowKeyOrder_data();
    void slotsFollowKeyOrder();
    void texCoordsOfH();
    void atlasTexture();
    void fontsRelinkWithFixedAttributeLocations();
    void programBuiltForFontsNeverRelinks();
    void windowsFontProgramNeverRelinks();
    void unreadableDescriptorGivesEmptyBuffers();
    void unreadableAtlasKeepsGlyphs();
    void destructorDeletesGlObjects();

private:
    // Declared before the program so that it is destroyed after it.
    FontGlFixture gl;
    QOpenGLShaderProgram program;
};

void BitmapFontTest::initTestCase()
{
    QVERIFY(gl.makeCurrent());
    QVERIFY(FontGlFixture::linkFontProgram(program));
}

void BitmapFontTest::slotsFollowKeyOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("glyphCount");
    QTest::addColumn<OffsetsOfKeys>("offsets");

    // An offset is the key's place in sorted order times four vertices. The empty key sorts first
    // and the space second, so an ASCII character with code c is in slot c - 31: "A" is 65 - 31 =
    // 34, and 34 * 4 = 136.
    QTest::newRow("Latin") << "Candara" << 0 << 96
                           << OffsetsOfKeys{{"", 0},    {" ", 4},   {"!", 8},  {"A", 136},
                                            {"H", 164}, {"e", 280}, {"~", 380}};
    // Keys sort by UTF-16 code unit, which puts the full-width punctuation after the ideographs.
    QTest::newRow("Chinese") << "fireflysung" << 2 << 11
                             << OffsetsOfKeys{{"", 0},    {"世", 4},  {"云", 8},  {"你", 12},
                                              {"回", 16}, {"好", 20}, {"家", 24}, {"杉", 28},
                                              {"界", 32}, {"！", 36}, {"，", 40}};
}

void BitmapFontTest::slotsFollowKeyOrder()
{
    QFETCH(QString, name);
    QFETCH(int, script);
    QFETCH(int, glyphCount);
    QFETCH(OffsetsOfKeys, offsets);

    const QString base = ":/Assets/Fonts/" + name;
    QVERIFY2(QFile::exists(base + ".fnt"), qPrintable(base));
    BitmapFont font(&program, base + ".fnt", base + ".png", script);
    const BitmapFontProbe probe{font};

    QCOMPARE(font.glyphs.size(), glyphCount);
    QCOMPARE(font.vertexOffsets.keys(), font.glyphs.keys());
    // The default of -1 makes a missing key fail, even where the expected offset is 0.
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        QCOMPARE(font.vertexOffsets.value(it.key(), -1), it.value());
    // Four vertices of three floats take 4 * 3 * 4 = 48 bytes per glyph; with two floats for the
    // texture they take 32.
    QCOMPARE(BitmapFontProbe::sizeOf(probe.positionBuffer()), glyphCount * 48);
    QCOMPARE(BitmapFontProbe::sizeOf(probe.texCoordBuffer()), glyphCount * 32);

    // Every slot holds the same unit quad: a strip from the top-left corner
    // down, across and down.
    const QVector<float> quad = {0, 0, 0, 0, -1, 0, 1, 0, 0, 1, -1, 0};
    const QVector<float> positions = readFloats(probe.positionBuffer(), 0, glyphCount * 12);
    for (int slot = 0; slot < glyphCount; ++slot)
        QCOMPARE(positions.mid(slot * 12, 12), quad);
}

void BitmapFontTest::texCoordsOfH()
{
    BitmapFont font(&program, heDescriptor, heAtlas, 0);
    const BitmapFontProbe probe{font};
    QCOMPARE(font.vertexOffsets.value("H", -1), 8);
    // Vertex 8 starts at float 16, and eight floats cover the glyph's four corners in the strip
    // order of the unit quad. On the 512 pixel wide atlas, u runs from 322 / 512 to 369 / 512.
    QCOMPARE(readFloats(probe.texCoordBuffer(), 8 * 2, 8),
             QVector<float>({0.62890625f, 0.416015625f, 0.62890625f, 0.53125f, 0.720703125f,
                             0.416015625f, 0.720703125f, 0.53125f}));
}

void BitmapFontTest::atlasTexture()
{
    BitmapFont font(&program, heDescriptor, heAtlas, 0);
    BitmapFontProbe{font}.texture().bind();
    QCOMPARE(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    QCOMPARE(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    QCOMPARE(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    QCOMPARE(textureParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    QCOMPARE(levelWidth(0), 512);
    // GL_LINEAR minification samples level 0 alone, so the filter checks above say nothing about
    // mipmaps; this one shows that level 1 has storage of half the width.
    QCOMPARE(levelWidth(1), 256);
}

void BitmapFontTest::fontsRelinkWithFixedAttributeLocations()
{
    QOpenGLShaderProgram fresh;
    QVERIFY(FontGlFixture::linkFontProgram(fresh));
    // Starting at 3 gives the later check for 0 its meaning: the location can only have moved
    // through another link.
    QCOMPARE(fresh.attributeLocation("aPosition"), 3);
    {
        BitmapFont first(&fresh, heDescriptor, heAtlas, 0);
        BitmapFont second(&fresh, heDescriptor, heAtlas, 0);
    }
    // A new attribute location counts only after the next link, and bind() links a program that is
    // marked as unlinked. The lookups below need a linked program, so they come after it.
    QVERIFY(fresh.bind());
    QCOMPARE(fresh.attributeLocation("aPosition"), 0);
    QCOMPARE(fresh.attributeLocation("aTexCoord"), 1);
    QVERIFY(fresh.uniformLocation("uMvpMatrix") >= 0);
}

void BitmapFontTest::unreadableDescriptorGivesEmptyBuffers()
{
    const QString path = QStringLiteral(FIXTURES_DIR "/absent.fnt");
    // Has to be registered before the font is built. The test also fails if the message does not
    // arrive exactly as written, double space and quotes included.
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Failed to open the file:  \"" + path + "\""));
    BitmapFont font(&program, path, heAtlas, 0);
    const BitmapFontProbe probe{font};
    QVERIFY(!font.hasGlyphs());
    QVERIFY(font.vertexOffsets.isEmpty());
    QCOMPARE(BitmapFontProbe::sizeOf(probe.positionBuffer()), 0);
    QCOMPARE(BitmapFontProbe::sizeOf(probe.texCoordBuffer()), 0);
}

void BitmapFontTest::unreadableAtlasKeepsGlyphs()
{
    QTest::ignoreMessage(QtWarningMsg, "QOpenGLTexture::setData() tried to set a null image");
    BitmapFont font(&program, heDescriptor, QStringLiteral(FIXTURES_DIR "/absent.png"), 0);
    QCOMPARE(font.glyphs.size(), 4);
    QCOMPARE(BitmapFontProbe::sizeOf(BitmapFontProbe{font}.texCoordBuffer()), 4 * 32);
}

void BitmapFontTest::destructorDeletesGlObjects()
{
    auto font = std::make_unique<BitmapFont>(&program, heDescriptor, heAtlas, 0);
    const BitmapFontProbe probe{*font};
    // The ids are copied out now because the font that owns the objects is gone after reset().
    const GLuint texture = probe.texture().textureId();
    const GLuint positions = probe.positionBuffer().bufferId();
    const GLuint texCoords = probe.texCoordBuffer().bufferId();
    QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
    // These checks give the negated ones below their worth: an id that never named an object would
    // pass those as well.
    QVERIFY(f->glIsTexture(texture));
    QVERIFY(f->glIsBuffer(positions));
    QVERIFY(f->glIsBuffer(texCoords));

    font.reset();
    QVERIFY(!f->glIsTexture(texture));
    QVERIFY(!f->glIsBuffer(positions));
    QVERIFY(!f->glIsBuffer(texCoords));
}

// A relink need not keep the uniform locations taken before it, so a program
// that has the fonts' attribute locations from its first link stays linked.
void BitmapFontTest::programBuiltForFontsNeverRelinks()
{
    QOpenGLShaderProgram program;
    program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/font.vert");
    program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/font.frag");
    // Has to come before link(), since bound locations take effect at the next link only.
    BitmapFont::bindAttributeLocations(program);
    QVERIFY(program.link());
    BitmapFont first(&program, heDescriptor, heAtlas, 0);
    BitmapFont second(&program, heDescriptor, heAtlas, 0);
    // Asked before first.bind(), because binding an unlinked QOpenGLShaderProgram links it again
    // and would hide that a font had undone the link.
    QVERIFY(program.isLinked());
    first.bind();
    QCOMPARE(program.attributeLocation("aPosition"), 0);
    QCOMPARE(program.attributeLocation("aTexCoord"), 1);
}

namespace {

// Whether the window's font program is linked once the scene is built, before
// any frame binds it.
class FontProgramWatch : public Widget
{
public:
    // Starts false, so a window whose initializeGL() never ran fails the test too.
    bool linkedAfterSetUp = false;

protected:
    void initializeGL() override
    {
        // The base class has to set up first, as the probe reads the program from the finished
        // scene.
        Widget::initializeGL();
        linkedAfterSetUp = WidgetProbe{*this}.fontProgram().isLinked();
    }
};

} // namespace

void BitmapFontTest::windowsFontProgramNeverRelinks()
{
    {
        // The inner scope destroys the window before the fixture's context is made current again.
        FontProgramWatch window;
        window.setFormat(testprofile::applied(Widget::requestedFormat()));
        // Connected before show(), so the first swapped frame cannot be missed.
        QSignalSpy frames(&window, &QOpenGLWidget::frameSwapped);
        window.show();
        QVERIFY(waitForFirstFrame(window, frames));
        QVERIFY(window.linkedAfterSetUp);
    }
    // The other tests draw on the fixture's context.
    QVERIFY(gl.makeCurrent());
}

QTEST_MAIN(BitmapFontTest)
#include "tst_bitmapfont.moc"

#include "text/BitmapFont.h"

#include "gpu/TextureUpload.h"
#include "gpu/VertexAttribute.h"
#include "text/FontDescriptor.h"

#include <QImage>
#include <QVector>

namespace {

// The atlas is 512 x 512; texture coordinates are pixel positions times this.
constexpr float texelSize = 1.0f / 512.0f;

// Vertices of the unit quad, top-left, bottom-left, top-right, bottom-right:
// a triangle strip whose top edge lies on the pen's line.
constexpr float unitQuad[12] = {0, 0, 0, 0, -1, 0, 1, 0, 0, 1, -1, 0};

// The font feeds its attributes at fixed locations.
constexpr int aPositionLocation = 0;
constexpr int aTexCoordLocation = 1;

// Binding marks a linked program for relinking at its next bind, after which
// OpenGL need not keep the uniform locations taken before; a program that
// has the location already is left as it is.
void bindAttribute(QOpenGLShaderProgram &program, const char *name, int location)
{
    if (!program.isLinked() || program.attributeLocation(name) != location)
        program.bindAttributeLocation(name, location);
}

} // namespace

void BitmapFont::bindAttributeLocations(QOpenGLShaderProgram &program)
{
    program.bindAttributeLocation("aPosition", aPositionLocation);
    program.bindAttributeLocation("aTexCoord", aTexCoordLocation);
}

BitmapFont::BitmapFont(QOpenGLShaderProgram *program, const QString &descriptorPath,
                       const QString &atlasPath, int script)
    : program(program), positionBuffer(QOpenGLBuffer::VertexBuffer),
      texCoordBuffer(QOpenGLBuffer::VertexBuffer), mvpMatrixLocation(-1),
      texture(QOpenGLTexture::Target2D), script(script)
{
    positionBuffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
    texCoordBuffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
    // An earlier font's attribute bindings left the program marked for
    // relinking; binding relinks it.
    program->bind();
    mvpMatrixLocation = program->uniformLocation("uMvpMatrix");
    glyphs = parseDescriptor(descriptorPath);
    createPositionBuffer();
    bindAttribute(*program, "aPosition", aPositionLocation);
    createTexCoordBuffer();
    bindAttribute(*program, "aTexCoord", aTexCoordLocation);
    createTexture(atlasPath);
}

BitmapFont::~BitmapFont()
{
    texture.destroy();
    positionBuffer.destroy();
    texCoordBuffer.destroy();
}

QMap<QString, Glyph> BitmapFont::parseDescriptor(const QString &path) const
{
    return FontDescriptor::read(path, script);
}

void BitmapFont::createPositionBuffer()
{
    QVector<float> positions;
    positions.reserve(glyphs.size() * 12);
    for (int i = 0; i < glyphs.size(); ++i)
        for (float coordinate : unitQuad)
            positions.append(coordinate);
    positionBuffer.create();
    positionBuffer.bind();
    positionBuffer.allocate(positions.constData(), positions.size() * int(sizeof(float)));
}

void BitmapFont::createTexCoordBuffer()
{
    QVector<float> texCoords;
    texCoords.reserve(glyphs.size() * 8);
    int vertex = 0;
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it, vertex += 4) {
        vertexOffsets[it.key()] = vertex;
        const Glyph &glyph = it.value();
        const float left = glyph.x * texelSize;
        const float top = glyph.y * texelSize;
        const float right = left + glyph.width * texelSize;
        const float bottom = top + glyph.height * texelSize;
        texCoords << left << top << left << bottom << right << top << right << bottom;
    }
    texCoordBuffer.create();
    texCoordBuffer.bind();
    texCoordBuffer.allocate(texCoords.constData(), texCoords.size() * int(sizeof(float)));
}

void BitmapFont::createTexture(const QString &atlasPath)
{
    texture.create();
    texture.bind();
    TextureUpload::setImage(texture, QImage(atlasPath));
    texture.setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    texture.setWrapMode(QOpenGLTexture::ClampToEdge);
}

void BitmapFont::bind()
{
    program->bind();
    VertexAttribute::setBuffer(*program, aPositionLocation, positionBuffer, 3);
    VertexAttribute::setBuffer(*program, aTexCoordLocation, texCoordBuffer, 2);
    texture.bind();
}

void BitmapFont::setMvpMatrix(const QMatrix4x4 &matrix)
{
    // A program that failed to build has no uniform to set.
    if (program->bind())
        program->setUniformValue(mvpMatrixLocation, matrix);
}

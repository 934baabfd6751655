#include "text/BitmapFont.h"

#include "texture/TextureUpload.h"

#include <QDebug>
#include <QFile>
#include <QImage>
#include <QStringView>
#include <QTextStream>
#include <QVector>

namespace {

// The atlas is 512 x 512; texture coordinates are pixel positions times this.
constexpr float texelSize = 1.0f / 512.0f;

// Vertices of the unit quad, top-left, bottom-left, top-right, bottom-right:
// a triangle strip whose top edge lies on the pen's line.
constexpr float unitQuad[12] = {0, 0, 0, 0, -1, 0, 1, 0, 0, 1, -1, 0};

constexpr int headerLines = 4;
constexpr int glyphFields = 8;

QString latinKey(int id)
{
    return id >= 32 && id <= 126 ? QString(QChar(id)) : QString();
}

// The Cyrillic atlas keeps the ASCII id range: the letters sit where the Latin
// letters and a few punctuation marks would be.
QString cyrillicKey(int id)
{
    if (id == 0)
        return QStringLiteral("0");
    if (id == 38)
        return QString(QChar(0x044F));
    if (id == 60)
        return QString(QChar(0x0401));
    if (id == 62)
        return QString(QChar(0x0451));
    if (id >= 64 && id <= 91)
        return QString(QChar(0x0410 + id - 64));
    if (id >= 93 && id <= 95)
        return QString(QChar(0x042D + id - 93));
    if (id >= 96 && id <= 126)
        return QString(QChar(0x0430 + id - 96));
    return id >= 32 && id <= 92 ? QString(QChar(id)) : QString();
}

// The Chinese atlas holds only the characters the scene's labels use; ids are
// their code points.
QString chineseKey(int id)
{
    static const int ids[] = {19990, 20113, 20320, 22238, 22909, 23478, 26441, 30028, 65281, 65292};
    for (int known : ids)
        if (id == known)
            return QString(QChar(id));
    return QString();
}

using KeyFunction = QString (*)(int);

KeyFunction keyFunction(int script)
{
    switch (script) {
    case BitmapFont::Latin:
        return latinKey;
    case BitmapFont::Cyrillic:
        return cyrillicKey;
    case BitmapFont::Chinese:
        return chineseKey;
    default:
        return nullptr;
    }
}

// Line 4 is "chars count=N"; its parts are separated by single spaces.
int glyphCount(const QString &countLine)
{
    const QStringList parts = countLine.split(QLatin1Char(' '));
    return parts.size() < 2 ? 0 : BitmapFont::fieldValue(parts.at(1));
}

// The parts between runs of white space, as splitting at \s+ without empty
// parts gives them: \s is every character QChar::isSpace() accepts, the
// no-break and ideographic spaces included. A regex engine's per-match
// allocations would dominate reading a descriptor.
QStringList whitespaceSeparated(const QString &line)
{
    QStringList parts;
    int start = -1;
    for (int i = 0; i <= line.size(); ++i) {
        const bool separator = i == line.size() || line.at(i).isSpace();
        if (separator && start >= 0) {
            parts << line.mid(start, i - start);
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    return parts;
}

// Fields are read by position: char, id, x, y, width, height, xoffset,
// yoffset, xadvance. Returns false for a line that is too short.
bool parseGlyphLine(const QString &line, int *id, Glyph *glyph)
{
    const QStringList tokens = whitespaceSeparated(line);
    if (tokens.size() < glyphFields + 1)
        return false;
    *id = BitmapFont::fieldValue(tokens.at(1));
    glyph->x = BitmapFont::fieldValue(tokens.at(2));
    glyph->y = BitmapFont::fieldValue(tokens.at(3));
    glyph->width = BitmapFont::fieldValue(tokens.at(4));
    glyph->height = BitmapFont::fieldValue(tokens.at(5));
    glyph->xOffset = BitmapFont::fieldValue(tokens.at(6));
    glyph->yOffset = BitmapFont::fieldValue(tokens.at(7));
    glyph->xAdvance = BitmapFont::fieldValue(tokens.at(8));
    return true;
}

} // namespace

BitmapFont::BitmapFont(QOpenGLShaderProgram *program, const QString &descriptorPath,
                       const QString &atlasPath, const int &script)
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
    program->bindAttributeLocation("aPosition", 0);
    createTexCoordBuffer();
    program->bindAttributeLocation("aTexCoord", 1);
    createTexture(atlasPath);
}

BitmapFont::~BitmapFont()
{
    texture.destroy();
    positionBuffer.destroy();
    texCoordBuffer.destroy();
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
    positionBuffer.bind();
    program->setAttributeBuffer(0, GL_FLOAT, 0, 3);
    program->enableAttributeArray(0);
    texCoordBuffer.bind();
    program->setAttributeBuffer(1, GL_FLOAT, 0, 2);
    program->enableAttributeArray(1);
    texture.bind();
}

void BitmapFont::setMvpMatrix(const QMatrix4x4 &matrix)
{
    // A program that failed to build has no uniform to set.
    if (program->bind())
        program->setUniformValue(mvpMatrixLocation, matrix);
}

QMap<QString, Glyph> BitmapFont::parseDescriptor(const QString &path) const
{
    return readDescriptor(path, script);
}

QMap<QString, Glyph> BitmapFont::readDescriptor(const QString &path, int script)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Failed to open the file: " << path;
        return {};
    }
    QTextStream stream(&file);
    return parseDescriptorText(stream.readAll(), script);
}

QMap<QString, Glyph> BitmapFont::parseDescriptorText(const QString &text, int script)
{
    QMap<QString, Glyph> table;
    const KeyFunction keyOf = keyFunction(script);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (!keyOf || lines.size() < headerLines)
        return table;
    // Bounded by the lines present, so a wrong count neither overruns nor
    // overflows.
    const int count = qBound(0, glyphCount(lines.at(headerLines - 1)), lines.size() - headerLines);
    for (int i = headerLines; i < headerLines + count; ++i) {
        int id = 0;
        Glyph glyph;
        if (parseGlyphLine(lines.at(i), &id, &glyph))
            table.insert(keyOf(id), glyph);
    }
    return table;
}

int BitmapFont::fieldValue(const QString &token)
{
    const int equals = token.indexOf(QLatin1Char('='));
    // toInt() yields 0 for anything that is not a whole 32-bit number and
    // accepts the surrounding whitespace, such as a line's CR.
    return QStringView(token).mid(equals + 1).toInt(nullptr, 10);
}

#pragma once

#include "text/Glyph.h"

#include <QMap>
#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QString>

// A distance-field font: the glyph table read from a BMFont text descriptor,
// one unit quad per glyph in two vertex buffers, and the atlas texture.
// Construction, bind() and destruction need the owner's context current.
class BitmapFont
{
public:
    // Which id-to-character table turns descriptor ids into keys.
    enum Script
    {
        Latin = 0,
        Cyrillic = 1,
        Chinese = 2
    };

    BitmapFont(QOpenGLShaderProgram *program, const QString &descriptorPath,
               const QString &atlasPath, const int &script);
    ~BitmapFont();

    BitmapFont(const BitmapFont &) = delete;
    BitmapFont &operator=(const BitmapFont &) = delete;

    void bind();
    void setMvpMatrix(const QMatrix4x4 &matrix);
    bool hasGlyphs() const { return !glyphs.isEmpty(); }

    QMap<QString, Glyph> parseDescriptor(const QString &path) const;

    // The GL-free reader: the file's text, and the text itself.
    static QMap<QString, Glyph> readDescriptor(const QString &path, int script);
    static QMap<QString, Glyph> parseDescriptorText(const QString &text, int script);
    static int fieldValue(const QString &token);

    // First vertex of each glyph's quad in the buffers, by key.
    QMap<QString, int> vertexOffsets;
    QMap<QString, Glyph> glyphs;

private:
    friend struct BitmapFontProbe;

    void createPositionBuffer();
    void createTexCoordBuffer();
    void createTexture(const QString &atlasPath);

    QOpenGLShaderProgram *program;
    QOpenGLBuffer positionBuffer;
    QOpenGLBuffer texCoordBuffer;
    int mvpMatrixLocation;
    QOpenGLTexture texture;
    int script;
};

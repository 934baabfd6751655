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
    BitmapFont(QOpenGLShaderProgram *program, const QString &descriptorPath,
               const QString &atlasPath, int script);
    ~BitmapFont();

    // Binds the attributes a font feeds to the locations it feeds them at.
    // Call it on the fonts' program before its first link, so that no font
    // makes the program link again.
    static void bindAttributeLocations(QOpenGLShaderProgram &program);

    BitmapFont(const BitmapFont &) = delete;
    BitmapFont &operator=(const BitmapFont &) = delete;

    void bind();
    void setMvpMatrix(const QMatrix4x4 &matrix);
    bool hasGlyphs() const { return !glyphs.isEmpty(); }

    // The glyph table of the descriptor at path, read with this font's script.
    QMap<QString, Glyph> parseDescriptor(const QString &path) const;

    // First vertex of each glyph's quad in the buffers, by key.
    QMap<QString, int> vertexOffsets;
    QMap<QString, Glyph> glyphs;

private:
    // The tests read private state through this.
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

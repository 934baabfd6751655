#include "GlyphPicture.h"

#include "text/BitmapFont.h"

#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLTexture>

namespace {

constexpr int margin = 16;
// The atlas alpha (0.45 of 255) that the font shader draws at half opacity.
constexpr int halfOpacity = 115;

QOpenGLFunctions &functions()
{
    return *QOpenGLContext::currentContext()->functions();
}

} // namespace

QImage GlyphPicture::atlas(BitmapFont &font)
{
    const QImage texels = readAtlas(font);
    QImage alpha(texels.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < texels.height(); ++y) {
        const uchar *in = texels.constScanLine(y);
        uchar *out = alpha.scanLine(y);
        for (int x = 0; x < texels.width(); ++x)
            out[x] = in[4 * x + 3];
    }
    return alpha;
}

// The texture's row 0 is the atlas image's top row, so no flip is needed.
QImage GlyphPicture::readAtlas(BitmapFont &font)
{
    font.bind();
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    QImage texels(width, height, QImage::Format_RGBA8888);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.bits());
    return texels;
}

// White inside the glyph, transparent outside: coverage without any distance
// information. It is cut where the font shader draws the field at half
// opacity (0.45), so that both glyphs have the same weight.
QImage GlyphPicture::plainBitmap(const QImage &atlas)
{
    QImage bitmap(atlas.size(), QImage::Format_RGBA8888);
    for (int y = 0; y < atlas.height(); ++y) {
        const uchar *in = atlas.constScanLine(y);
        uchar *out = bitmap.scanLine(y);
        for (int x = 0; x < atlas.width(); ++x) {
            const uchar inside = in[4 * x + 3] >= halfOpacity ? 255 : 0;
            out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = 255;
            out[4 * x + 3] = inside;
        }
    }
    return bitmap;
}

QImage GlyphPicture::render(BitmapFont &font, const QString &key, int magnification)
{
    const Glyph glyph = font.glyphs.value(key);
    const QSize cell(glyph.width * magnification, glyph.height * magnification);
    const QSize size(2 * cell.width() + 3 * margin, cell.height() + 2 * margin);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);

    QOpenGLFramebufferObject target(size);
    target.bind();
    glViewport(0, 0, size.width(), size.height());
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    QOpenGLTexture bitmap(plainBitmap(readAtlas(font)), QOpenGLTexture::DontGenerateMipMaps);
    bitmap.setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    bitmap.setWrapMode(QOpenGLTexture::ClampToEdge);

    font.bind();
    drawGlyph(font, key, QRect(QPoint(margin, margin), cell), size);
    font.bind();
    bitmap.bind();
    drawGlyph(font, key, QRect(QPoint(2 * margin + cell.width(), margin), cell), size);

    // Blending left alpha below 1 at the glyph's edge; the picture is opaque.
    QImage rows(size, QImage::Format_RGBX8888);
    glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.bits());
    const QImage picture = rows.mirrored(false, true).convertToFormat(QImage::Format_RGB888);
    functions().glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return picture;
}

// The font's unit quad spans (0, 0) to (1, -1); the projection maps window
// pixels with y = 0 at the top and y = -height at the bottom.
void GlyphPicture::drawGlyph(BitmapFont &font, const QString &key, const QRect &cell, QSize target)
{
    QMatrix4x4 matrix;
    matrix.ortho(0.0f, float(target.width()), -float(target.height()), 0.0f, -1.0f, 1.0f);
    matrix.translate(float(cell.x()), -float(cell.y()));
    matrix.scale(float(cell.width()), float(cell.height()));
    font.setMvpMatrix(matrix);
    functions().glDrawArrays(GL_TRIANGLE_STRIP, font.vertexOffsets.value(key), 4);
}

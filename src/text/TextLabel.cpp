/*
 * Draws a string glyph by glyph: draw() moves a pen along the text, and placeGlyph() turns each
 * glyph record into the matrix that stretches the font's unit quad. The setters only store values,
 * so a change shows at the next draw().
 */
#include "text/TextLabel.h"

#include <qopengl.h>

namespace {

// Atlas pixels per world unit.
constexpr float pixelsPerUnit = 100.0f;
// Glyphs are set a little tighter than the descriptor's advance.
constexpr double advanceFactor = 0.85;

} // namespace

TextLabel::TextLabel(BitmapFont *font, const QString &text)
    : font(font), text(text), position(0.0f, 0.0f, 0.0f)
{
}

void TextLabel::setPosition(const QVector3D &position)
{
    this->position = position;
}

void TextLabel::setText(const QString &text)
{
    this->text = text;
}

QMatrix4x4 TextLabel::placeGlyph(const QVector3D &origin, const Glyph &glyph, float &pen)
{
    // The offset stays in the pen: from pen 0, xOffset 10 and xAdvance 40 give x0 = 0.1 and a new
    // pen of 0.1 + 0.4 * 0.85 = 0.44.
    const float x0 = pen + glyph.xOffset / pixelsPerUnit;
    QMatrix4x4 matrix;
    matrix.translate(origin.x() + x0, origin.y() - glyph.yOffset / pixelsPerUnit, origin.z());
    matrix.scale(glyph.width / pixelsPerUnit, glyph.height / pixelsPerUnit, 1.0f);
    pen = static_cast<float>(x0 + (glyph.xAdvance / pixelsPerUnit) * advanceFactor);
    return matrix;
}

void TextLabel::draw(const QMatrix4x4 &projViewMatrix)
{
    font->bind();
    float pen = 0.0f;
    for (const QChar unit : text) {
        const QString key(unit);
        // A character the font lacks gets a zeroed Glyph, so its quad has no area and the pen
        // stays put.
        modelMatrix = placeGlyph(position, font->glyphs.value(key), pen);
        mvpMatrix = projViewMatrix * modelMatrix;
        font->setMvpMatrix(mvpMatrix);
        // An empty font has empty buffers: nothing to draw from.
        if (font->hasGlyphs())
            glDrawArrays(GL_TRIANGLE_STRIP, font->vertexOffsets.value(key, 0), 4);
    }
}

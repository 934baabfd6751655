#include "text/TextLabel.h"

#include <qopengl.h>

namespace {

// Atlas pixels per world unit.
constexpr float pixelsPerUnit = 100.0f;
// Glyphs are set a little tighter than the descriptor's advance.
constexpr double advanceFactor = 0.85;

const QString placeholderKey = QStringLiteral("?");

} // namespace

TextLabel::TextLabel(BitmapFont *font, const QString &text)
    : TextLabel(std::vector<BitmapFont *>{font}, text)
{
}

TextLabel::TextLabel(std::vector<BitmapFont *> fonts, const QString &text)
    : fonts(std::move(fonts)), text(text), position(0.0f, 0.0f, 0.0f)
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

void TextLabel::setScale(float scale)
{
    this->scale = scale;
}

QMatrix4x4 TextLabel::placeGlyph(const QVector3D &origin, const Glyph &glyph, float &pen,
                                 float scale)
{
    const float x0 = pen + glyph.xOffset / pixelsPerUnit * scale;
    QMatrix4x4 matrix;
    matrix.translate(origin.x() + x0, origin.y() - glyph.yOffset / pixelsPerUnit * scale,
                     origin.z());
    matrix.scale(glyph.width / pixelsPerUnit * scale, glyph.height / pixelsPerUnit * scale, 1.0f);
    pen = static_cast<float>(x0 + (glyph.xAdvance / pixelsPerUnit * scale) * advanceFactor);
    return matrix;
}

// Characters beyond the 16-bit range are no font's keys and get the
// placeholder; a font without a placeholder draws the missing glyph, an
// empty quad.
TextLabel::Source TextLabel::sourceOf(char32_t character) const
{
    const QString key = QString::fromUcs4(&character, 1);
    for (BitmapFont *font : fonts)
        if (font->glyphs.contains(key))
            return {font, key};
    for (BitmapFont *font : fonts)
        if (font->glyphs.contains(placeholderKey))
            return {font, placeholderKey};
    return {fonts.front(), key};
}

void TextLabel::draw(const QMatrix4x4 &projViewMatrix)
{
    BitmapFont *bound = fonts.front();
    bound->bind();
    float pen = 0.0f;
    for (const char32_t character : text.toUcs4()) {
        const Source source = sourceOf(character);
        if (source.font != bound) {
            bound = source.font;
            bound->bind();
        }
        modelMatrix = placeGlyph(position, bound->glyphs.value(source.key), pen, scale);
        mvpMatrix = projViewMatrix * modelMatrix;
        bound->setMvpMatrix(mvpMatrix);
        // An empty font has empty buffers: nothing to draw from.
        if (bound->hasGlyphs())
            glDrawArrays(GL_TRIANGLE_STRIP, bound->vertexOffsets.value(source.key, 0), 4);
    }
}

float TextLabel::width() const
{
    float pen = 0.0f;
    for (const char32_t character : text.toUcs4()) {
        const Source source = sourceOf(character);
        placeGlyph(QVector3D(), source.font->glyphs.value(source.key), pen, scale);
    }
    return pen;
}

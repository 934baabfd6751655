#pragma once

#include "text/BitmapFont.h"
#include "text/Glyph.h"

#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <vector>

// A line of text: one unit quad per character, scaled to the glyph (100
// atlas pixels per world unit, times the label's scale) and set along the x
// axis from the label's position. Each character comes from the first of
// the label's fonts that has it; one that none has shows the first font's
// placeholder, a question mark, where a font has one.
class TextLabel
{
public:
    TextLabel(BitmapFont *font, const QString &text);
    // The fonts in the order they are asked for a character; at least one.
    TextLabel(std::vector<BitmapFont *> fonts, const QString &text);

    void setPosition(const QVector3D &position);
    void setText(const QString &text);
    // World units per 100 atlas pixels; 1 at the start.
    void setScale(float scale);
    void draw(const QMatrix4x4 &projViewMatrix);
    // How far the pen moves along the line, in world units.
    float width() const;

    // The model matrix of a glyph whose pen stands at `pen` from `origin`;
    // moves the pen to where the next glyph starts.
    static QMatrix4x4 placeGlyph(const QVector3D &origin, const Glyph &glyph, float &pen,
                                 float scale = 1.0f);

private:
    // The tests read what a label draws through this.
    friend struct TextLabelProbe;

    // A character's font and key there.
    struct Source
    {
        BitmapFont *font;
        QString key;
    };

    Source sourceOf(char32_t character) const;

    std::vector<BitmapFont *> fonts;
    QString text;
    QVector3D position;
    float scale = 1.0f;
    QMatrix4x4 modelMatrix;
    QMatrix4x4 mvpMatrix;
};

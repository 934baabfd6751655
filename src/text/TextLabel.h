#pragma once

#include "text/BitmapFont.h"
#include "text/Glyph.h"

#include <QMatrix4x4>
#include <QString>
#include <QVector3D>

// A line of text drawn in one font: one unit quad per UTF-16 code unit, scaled
// to the glyph (100 atlas pixels per world unit) and set along the x axis from
// the label's position.
class TextLabel
{
public:
    TextLabel(BitmapFont *font, const QString &text);

    void setPosition(const QVector3D &position);
    void setText(const QString &text);
    void draw(const QMatrix4x4 &projViewMatrix);

    // The model matrix of a glyph whose pen stands at `pen` from `origin`;
    // moves the pen to where the next glyph starts.
    static QMatrix4x4 placeGlyph(const QVector3D &origin, const Glyph &glyph, float &pen);

private:
    // The tests read what a label draws through this.
    friend struct TextLabelProbe;

    BitmapFont *font;
    QString text;
    QVector3D position;
    QMatrix4x4 modelMatrix;
    QMatrix4x4 mvpMatrix;
};

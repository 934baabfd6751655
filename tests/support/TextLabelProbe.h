#pragma once

#include "text/TextLabel.h"

// Read access to a label's text and place, and to the matrices its last
// glyph left behind.
struct TextLabelProbe
{
    const TextLabel &label;

    const QString &text() const { return label.text; }
    const QVector3D &position() const { return label.position; }

    const QMatrix4x4 &modelMatrix() const { return label.modelMatrix; }
    const QMatrix4x4 &mvpMatrix() const { return label.mvpMatrix; }
};

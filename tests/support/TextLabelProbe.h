#pragma once

#include "text/TextLabel.h"

// Read access to the matrices a label's last glyph left behind.
struct TextLabelProbe
{
    const TextLabel &label;

    const QMatrix4x4 &modelMatrix() const { return label.modelMatrix; }
    const QMatrix4x4 &mvpMatrix() const { return label.mvpMatrix; }
};

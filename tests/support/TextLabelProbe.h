#pragma once

#include "text/TextLabel.h"

// Read access to a label's text and place.
struct TextLabelProbe
{
    const TextLabel &label;

    const QString &text() const { return label.text; }
    const QVector3D &position() const { return label.position; }
};

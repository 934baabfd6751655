#pragma once

#include "text/TextLabel.h"

// What a label draws and where, for the tests.
struct TextLabelProbe
{
    const TextLabel &label;

    const QString &text() const { return label.text; }
    const QVector3D &position() const { return label.position; }
};

#pragma once

#include "model/ModelData.h"

#include <QString>
#include <QVector3D>

// What the two lines over a model's selected object say, its name above its
// triangle count, and where they hang: centred over the top of the object's
// box, as far above it as the built-in greetings hang over the house, in
// the model's scale. Needs no OpenGL.
class ModelLabels
{
public:
    // Longer names end in "..." after this many characters.
    static constexpr int longestName = 48;

    enum Line
    {
        Name,
        Triangles
    };

    // The object's name, or "<file name> #<n>" counting from 1 where it has
    // none; `file` may be a path.
    static QString name(const ModelData &model, int object, const QString &file);
    static QString triangles(std::size_t count);
    // The top left corner of a line `width` units long over the box.
    static QVector3D position(Line line, const QVector3D &minimum, const QVector3D &maximum,
                              float width, float scale);
};

#pragma once

#include "MeshBuffers.h"

#include <QByteArray>

// A standing card, 2 m by 1.5 m, facing +Z, with texture coordinates over
// the whole of a picture drawn here.
class TexturedCard
{
public:
    static MeshBuffers mesh();
    // A 256 x 192 checkerboard with a frame, as PNG bytes.
    static QByteArray texturePng();
};

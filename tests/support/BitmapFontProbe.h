#pragma once

#include "text/BitmapFont.h"

// Access to a font's GL objects for the tests.
struct BitmapFontProbe
{
    BitmapFont &font;

    QOpenGLBuffer &positionBuffer() const { return font.positionBuffer; }
    QOpenGLBuffer &texCoordBuffer() const { return font.texCoordBuffer; }
    QOpenGLTexture &texture() const { return font.texture; }

    // QOpenGLBuffer::size() asks about whichever buffer is bound.
    static int sizeOf(QOpenGLBuffer &buffer)
    {
        buffer.bind();
        return buffer.size();
    }
};

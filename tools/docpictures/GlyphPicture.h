#pragma once

#include <QImage>
#include <QOpenGLFunctions>
#include <QString>

class BitmapFont;

// One glyph of a distance-field font magnified by the font's own program: on
// the left from the distance field, which the shader's threshold turns into
// an edge as sharp at any size (opaque up to atlas alpha 0.5, gone below 0.4);
// on the right from a plain one-bit bitmap of the same size, as a font
// without distance fields would hold it, magnified the same way.
class GlyphPicture
{
public:
    // Needs a current context; leaves the framebuffer binding and the
    // viewport as it found them.
    static QImage render(BitmapFont &font, const QString &key, int magnification);

    // The atlas as the font's texture holds it: level 0, the distance field
    // of its alpha channel as grey.
    static QImage atlas(BitmapFont &font);

private:
    static QImage readAtlas(BitmapFont &font);
    static QImage plainBitmap(const QImage &atlas);
    static void drawGlyph(BitmapFont &font, const QString &key, const QRect &cell, QSize target);
};

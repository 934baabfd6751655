/*
 * Paints flat colour rectangles into one square picture and gives the texture coordinate of a
 * rectangle's centre.
 */
#include "TextureAtlas.h"

TextureAtlas::TextureAtlas(QImage::Format format, QRgb background) : picture(size, size, format)
{
    picture.fill(QColor::fromRgba(background));
}

void TextureAtlas::fill(const QRect &region, QRgb color)
{
    // QRect's bottom and right are the last pixels inside it, so both loops include them.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            picture.setPixelColor(x, y, QColor::fromRgba(color));
}

// The viewer flips the picture before upload, so t = 0 is the bottom row.
QVector2D TextureAtlas::texCoordOf(const QRect &region) const
{
    const float centreX = region.x() + region.width() / 2.0f;
    const float centreY = region.y() + region.height() / 2.0f;
    // A region at (256, 256) with sides of 256 has its centre at 384, giving (0.75, 0.25).
    return QVector2D(centreX / size, 1.0f - centreY / size);
}

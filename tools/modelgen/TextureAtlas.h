#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QVector2D>

// A square texture of flat colour regions. A model picks a colour by the
// texture coordinate of its region's centre, far from any other colour, so
// that filtering never blends two regions.
class TextureAtlas
{
public:
    static constexpr int size = 512;

    TextureAtlas(QImage::Format format, QRgb background);

    void fill(const QRect &region, QRgb color);
    QVector2D texCoordOf(const QRect &region) const;
    const QImage &image() const { return picture; }

private:
    QImage picture;
};

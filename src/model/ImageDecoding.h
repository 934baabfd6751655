#pragma once

#include <QImage>
#include <QString>

class QIODevice;

// Decodes a texture with QImageReader, refusing before decoding an image
// that would be larger than the viewer draws: over 16384 pixels on a side,
// or more than 256 MiB of RGBA pixels, as its header says (an image "bomb"
// of a few bytes cannot make the reader allocate). The result is
// QImage::Format_RGBA8888, top row first.
class ImageDecoding
{
public:
    static constexpr int maximumSide = 16384;
    static constexpr qint64 maximumBytes = qint64(256) * 1024 * 1024;

    // The image, or a null image with `problem` set, e.g. "it is 100000 x
    // 100000 pixels, more than the 16384 on a side this viewer draws".
    static QImage decode(QIODevice *device, QString *problem);
    // Width x height texels of 4 bytes, b, g, r, a, as assimp keeps an
    // uncompressed embedded texture.
    static QImage fromBgra(const unsigned char *texels, int width, int height, QString *problem);

    // Null, or the problem with an image of that size.
    static QString sizeProblem(qint64 width, qint64 height);
};

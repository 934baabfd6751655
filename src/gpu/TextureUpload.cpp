/*
 * Builds mipmaps on the CPU and hands them to a texture. setImage() asks mipmapChain() for the
 * levels, which calls halved() on its own last result until one texel is left, and each output
 * texel is one averageBlock() call. Only setImage() touches OpenGL, so the averaging can run
 * without a context.
 */
#include "gpu/TextureUpload.h"

#include <QtGlobal>
#include <cstring>

namespace {

quint32 texel(const uchar *row, int x)
{
    quint32 value;
    // Copying the bytes avoids an aligned quint32 read. Byte order does not matter, since halved()
    // writes the average back the same way.
    std::memcpy(&value, row + 4 * x, sizeof value);
    return value;
}

// The four texels of a 2 x 2 block averaged channel by channel and rounded
// to nearest, two channels at a time in the 16-bit halves of a word: a sum
// of four bytes plus 2 never leaves its half.
quint32 averageBlock(quint32 a, quint32 b, quint32 c, quint32 d)
{
    constexpr quint32 evenBytes = 0x00FF00FF;
    constexpr quint32 halfOfFour = 0x00020002;
    const quint32 even =
        (a & evenBytes) + (b & evenBytes) + (c & evenBytes) + (d & evenBytes) + halfOfFour;
    // Shifting first gives these bytes the same 8 spare bits: the largest sum is 4 * 255 + 2 =
    // 1022.
    const quint32 odd = ((a >> 8) & evenBytes) + ((b >> 8) & evenBytes) + ((c >> 8) & evenBytes) +
                        ((d >> 8) & evenBytes) + halfOfFour;
    // The mask drops the two low bits that the upper half shifts into the lower one. Bytes 1, 2,
    // 2, 2 give (7 + 2) >> 2 = 2.
    return ((even >> 2) & evenBytes) | (((odd >> 2) & evenBytes) << 8);
}

} // namespace

QVector<QImage> TextureUpload::mipmapChain(const QImage &image)
{
    QVector<QImage> levels{image.convertToFormat(QImage::Format_RGBA8888)};
    // A 5 x 3 image gives 5 x 3, 2 x 1 and 1 x 1. A null image has no size, so the loop ends at
    // once.
    while (levels.constLast().width() > 1 || levels.constLast().height() > 1)
        levels.append(halved(levels.constLast()));
    return levels;
}

// A level one texel wide or high repeats its edge.
QImage TextureUpload::halved(const QImage &level)
{
    QImage result(qMax(1, level.width() / 2), qMax(1, level.height() / 2), QImage::Format_RGBA8888);
    const int lastX = level.width() - 1;
    const int lastY = level.height() - 1;
    for (int y = 0; y < result.height(); ++y) {
        // The clamp only acts on a level one texel high, where row 1 becomes row 0. With an odd
        // height above 1, the last row is not read.
        const uchar *top = level.constScanLine(qMin(2 * y, lastY));
        const uchar *bottom = level.constScanLine(qMin(2 * y + 1, lastY));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            const int left = qMin(2 * x, lastX);
            const int right = qMin(2 * x + 1, lastX);
            const quint32 average = averageBlock(texel(top, left), texel(top, right),
                                                 texel(bottom, left), texel(bottom, right));
            std::memcpy(out + 4 * x, &average, sizeof average);
        }
    }
    return result;
}

void TextureUpload::setImage(QOpenGLTexture &texture, const QImage &image)
{
    if (image.isNull()) {
        texture.setData(image);
        return;
    }
    const QVector<QImage> levels = mipmapChain(image);
    // Qt fixes format, size and level count once storage exists, so a new texture object is
    // needed. It starts with default filters and wrap modes, which callers must set afterwards.
    if (texture.isStorageAllocated())
        texture.destroy();
    if (!texture.isCreated())
        texture.create();
    texture.setFormat(QOpenGLTexture::RGBA8_UNorm);
    texture.setSize(image.width(), image.height());
    texture.setMipLevels(levels.size());
    texture.setAutoMipMapGenerationEnabled(false);
    texture.allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    for (int level = 0; level < levels.size(); ++level)
        texture.setData(level, QOpenGLTexture::RGBA, QOpenGLTexture::UInt8,
                        levels.at(level).constBits());
}

/*
 * Turns an image into a chain of ever smaller levels and uploads them one by one. setImage() takes
 * the chain from mipmapChain(), which repeatedly halves its last level; halved() picks the source
 * rows and columns, and averageBlock() mixes them per channel.
 */
#include "texture/TextureUpload.h"

#include <QtGlobal>

namespace {

constexpr int channels = 4;

// The four texels of a 2 x 2 block, rounded to nearest; a level one texel
// wide or high repeats its edge.
void averageBlock(const uchar *top, const uchar *bottom, int x0, int x1, uchar *out)
{
    for (int c = 0; c < channels; ++c) {
        // x0 and x1 count texels, so they are scaled to byte offsets. The sum is an int because
        // four bytes can reach 1020.
        const int sum = top[x0 * channels + c] + top[x1 * channels + c] +
                        bottom[x0 * channels + c] + bottom[x1 * channels + c];
        // Adding 2 rounds to nearest: 10, 11, 11, 11 give 45 / 4 = 11, not 10.
        out[c] = static_cast<uchar>((sum + 2) / 4);
    }
}

} // namespace

QVector<QImage> TextureUpload::mipmapChain(const QImage &image)
{
    QVector<QImage> levels{image.convertToFormat(QImage::Format_RGBA8888)};
    // Both sides must reach 1, so a 4 x 1 image still passes through 2 x 1 to 1 x 1.
    while (levels.constLast().width() > 1 || levels.constLast().height() > 1)
        levels.append(halved(levels.constLast()));
    return levels;
}

QImage TextureUpload::halved(const QImage &level)
{
    QImage result(qMax(1, level.width() / 2), qMax(1, level.height() / 2), QImage::Format_RGBA8888);
    // Clamping to the last index keeps a side of length 1 in bounds. On a longer odd side the last
    // texel is skipped: width 5 gives 2 texels, from columns 0 to 3.
    const int lastX = level.width() - 1;
    const int lastY = level.height() - 1;
    for (int y = 0; y < result.height(); ++y) {
        const uchar *top = level.constScanLine(qMin(2 * y, lastY));
        const uchar *bottom = level.constScanLine(qMin(2 * y + 1, lastY));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x, out += channels)
            averageBlock(top, bottom, qMin(2 * x, lastX), qMin(2 * x + 1, lastX), out);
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
    // Allocated storage cannot change its size, format or level count, so the old texture object
    // goes first.
    if (texture.isStorageAllocated())
        texture.destroy();
    if (!texture.isCreated())
        texture.create();
    texture.setFormat(QOpenGLTexture::RGBA8_UNorm);
    texture.setSize(image.width(), image.height());
    texture.setMipLevels(levels.size());
    // Must be off, or Qt would have the driver generate the smaller levels itself.
    texture.setAutoMipMapGenerationEnabled(false);
    texture.allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    for (int level = 0; level < levels.size(); ++level)
        texture.setData(level, QOpenGLTexture::RGBA, QOpenGLTexture::UInt8,
                        levels.at(level).constBits());
}

/*
 * Produces RGBA8888 images from encoded files or raw BGRA texels, under one size rule. Both
 * decode() and fromBgra() ask sizeProblem() before they allocate pixels, and decode() asks again
 * once the real size is known. A failure comes back as a null image with the reason in the
 * caller's string, which is left untouched on success.
 */
#include "model/ImageDecoding.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageReader>

QString ImageDecoding::sizeProblem(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return QCoreApplication::translate("ImageDecoding", "it has no pixels");
    if (width > maximumSide || height > maximumSide)
        return QCoreApplication::translate(
                   "ImageDecoding",
                   "it is %1 x %2 pixels, more than the %3 on a side this viewer draws")
            .arg(width)
            .arg(height)
            .arg(maximumSide);
    // Exactly 256 MiB still passes: 8192 x 8192 x 4 is 268435456 bytes. The side check above comes
    // first and bounds the product, so it cannot overflow.
    if (width * height * 4 > maximumBytes)
        return QCoreApplication::translate(
                   "ImageDecoding",
                   "it is %1 x %2 pixels, more than the 256 MiB of pixels this viewer draws")
            .arg(width)
            .arg(height);
    return {};
}

QImage ImageDecoding::decode(QIODevice *device, QString *problem)
{
    QImageReader reader(device);
    // The content decides the format, so a file with a misleading suffix is still decoded. This
    // has to be set before canRead() picks a handler.
    reader.setDecideFormatFromContent(true);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt's own limit, in MiB, for a reader whose header undersells the
    // image; the 16-bit formats take twice the bytes of RGBA8888.
    reader.setAllocationLimit(int(2 * maximumBytes / (1024 * 1024)));
#endif
    if (!reader.canRead()) {
        *problem =
            QCoreApplication::translate("ImageDecoding", "it is not an image this viewer decodes");
        return {};
    }
    const QSize size = reader.size();
    // A format that does not tell its size before decoding is refused, since the limits could not
    // be checked in time.
    if (!size.isValid()) {
        *problem = QCoreApplication::translate("ImageDecoding", "its size cannot be read");
        return {};
    }
    const QString tooLarge = sizeProblem(size.width(), size.height());
    if (!tooLarge.isEmpty()) {
        *problem = tooLarge;
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *problem = QCoreApplication::translate("ImageDecoding", "it cannot be decoded: %1")
                       .arg(reader.errorString());
        return {};
    }
    // A header that says less than the image holds.
    const QString decodedTooLarge = sizeProblem(image.width(), image.height());
    if (!decodedTooLarge.isEmpty()) {
        *problem = decodedTooLarge;
        return {};
    }
    // This format fixes the byte order in memory as r, g, b, a on every platform, whatever layout
    // the reader produced.
    return image.convertToFormat(QImage::Format_RGBA8888);
}

// The texels must hold width * height * 4 bytes with no padding between rows. They are copied, so
// the result does not depend on them after the call, and the row order is kept.
QImage ImageDecoding::fromBgra(const unsigned char *texels, int width, int height, QString *problem)
{
    const QString tooLarge = sizeProblem(width, height);
    if (!tooLarge.isEmpty()) {
        *problem = tooLarge;
        return {};
    }
    QImage image(width, height, QImage::Format_RGBA8888);
    if (image.isNull()) {
        *problem =
            QCoreApplication::translate("ImageDecoding", "there is no memory for its pixels");
        return {};
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char *from = texels + qint64(y) * width * 4;
        uchar *to = image.scanLine(y);
        // Swaps the first and third bytes: (10, 20, 30, 255) in b, g, r, a order becomes (30, 20,
        // 10, 255).
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    return image;
}

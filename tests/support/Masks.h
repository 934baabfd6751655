#pragma once

#include "Colours.h"

#include <QImage>
#include <QLineF>
#include <vector>

// Silhouette masks (one byte per pixel, set when non-zero) and the checks
// the rendering tests make on frames with them.
namespace mask {

inline bool isSet(const QImage &image, int x, int y)
{
    return image.valid(x, y) && image.constScanLine(y)[x] != 0;
}

// Pixels within `radius` (square neighbourhood) of a set pixel. The square
// is a row's span times a column's, so each is counted with a running window:
// the time does not grow with the radius.
inline QImage dilated(const QImage &source, int radius)
{
    if (radius <= 0)
        return source;
    const int width = source.width(), height = source.height();
    // Set pixels within `radius` along each row.
    std::vector<uchar> alongRows(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *row = source.constScanLine(y);
        uchar *out = alongRows.data() + size_t(y) * size_t(width);
        int inWindow = 0;
        for (int x = 0; x < qMin(radius, width); ++x)
            inWindow += row[x] != 0;
        for (int x = 0; x < width; ++x) {
            if (x + radius < width)
                inWindow += row[x + radius] != 0;
            if (x - radius - 1 >= 0)
                inWindow -= row[x - radius - 1] != 0;
            out[x] = inWindow > 0;
        }
    }
    // Then within `radius` of those along each column, a row at a time.
    QImage result = source;
    std::vector<int> inWindow(size_t(width), 0);
    const auto addRow = [&](int y, int sign) {
        const uchar *row = alongRows.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            inWindow[size_t(x)] += sign * row[x];
    };
    for (int y = 0; y < qMin(radius, height); ++y)
        addRow(y, 1);
    for (int y = 0; y < height; ++y) {
        if (y + radius < height)
            addRow(y + radius, 1);
        if (y - radius - 1 >= 0)
            addRow(y - radius - 1, -1);
        uchar *out = result.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = inWindow[size_t(x)] > 0 ? 255 : 0;
    }
    return result;
}

// Whether each pixel of a row of `mask` is set; none outside the mask.
class MaskRow
{
public:
    MaskRow(const QImage &mask, int y)
        : row(y >= 0 && y < mask.height() ? mask.constScanLine(y) : nullptr), width(mask.width())
    {
    }
    bool isSet(int x) const { return row && x >= 0 && x < width && row[x] != 0; }

private:
    const uchar *row;
    int width;
};

inline QImage combined(const QImage &a, const QImage &b, bool keepWhereBSet)
{
    QImage result = a;
    for (int y = 0; y < result.height(); ++y) {
        uchar *row = result.scanLine(y);
        const MaskRow other(b, y);
        for (int x = 0; x < result.width(); ++x)
            if (other.isSet(x) != keepWhereBSet)
                row[x] = 0;
    }
    return result;
}

inline QImage intersection(const QImage &a, const QImage &b)
{
    return combined(a, b, true);
}
inline QImage without(const QImage &a, const QImage &b)
{
    return combined(a, b, false);
}

inline QImage united(const QImage &a, const QImage &b)
{
    QImage result = a;
    for (int y = 0; y < result.height(); ++y) {
        uchar *row = result.scanLine(y);
        const MaskRow other(b, y);
        for (int x = 0; x < result.width(); ++x)
            if (other.isSet(x))
                row[x] = 255;
    }
    return result;
}

// Pixels at least `radius` pixels inside the mask's edge.
inline QImage eroded(const QImage &source, int radius)
{
    QImage outside = source;
    outside.invertPixels();
    return without(source, dilated(outside, radius));
}

// Pixels between `inner` and `outer` pixels outside the silhouette.
inline QImage ring(const QImage &silhouette, int inner, int outer)
{
    return without(dilated(silhouette, outer), dilated(silhouette, inner - 1));
}

// The mask pixel closest to the mask's centre of mass.
inline QPoint innermost(const QImage &area)
{
    QPointF sum;
    int total = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (isSet(area, x, y)) {
                sum += QPointF(x, y);
                ++total;
            }
    const QPointF centre = total ? sum / total : QPointF();
    QPoint best(-1, -1);
    qreal bestDistance = 1e30;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const qreal distance = QLineF(centre, QPointF(x, y)).length();
            if (isSet(area, x, y) && distance < bestDistance) {
                bestDistance = distance;
                best = QPoint(x, y);
            }
        }
    return best;
}

// A point to click on `object` that no edge blurs: the innermost pixel at
// least three pixels inside it and three pixels away from `other`.
inline QPoint wellInside(const QImage &object, const QImage &other)
{
    return innermost(without(eroded(object, 3), dilated(other, 3)));
}

inline int count(const QImage &area)
{
    int total = 0;
    for (int y = 0; y < area.height(); ++y) {
        const uchar *row = area.constScanLine(y);
        for (int x = 0; x < area.width(); ++x)
            total += row[x] != 0;
    }
    return total;
}

// The pixels of `image` that pass `test`, as a mask of the image's size.
template <typename Test> QImage of(const QImage &image, Test test)
{
    QImage mask(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.scanLine(y)[x] = test(image.pixel(x, y)) ? 255 : 0;
    return mask;
}

} // namespace mask

// Share of the mask's pixels (in logical coordinates) whose colour in the
// frame passes the test.
inline double colourShare(const QImage &frame, const QImage &area, bool (*test)(QRgb))
{
    const qreal scale = qreal(frame.width()) / area.width();
    int total = 0, passed = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (mask::isSet(area, x, y)) {
                ++total;
                if (test(frame.pixel(int((x + 0.5) * scale), int((y + 0.5) * scale))))
                    ++passed;
            }
    return total ? double(passed) / total : 0.0;
}

inline double orangeShare(const QImage &frame, const QImage &area)
{
    return colourShare(frame, area, isOrange);
}

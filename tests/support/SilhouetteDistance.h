#pragma once

#include "Masks.h"

#include <QImage>
#include <QRect>
#include <cmath>
#include <limits>
#include <vector>

// The smallest rectangle round the set pixels of `mask`.
inline QRect boundingBox(const QImage &mask)
{
    QRect box;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask::isSet(mask, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Distance from each pixel centre to the nearest silhouette pixel centre,
// exact up to `reach` and infinite beyond: the nearest silhouette pixel lies
// in some column within reach, at that column's vertical distance.
class SilhouetteDistance
{
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    SilhouetteDistance(const QImage &silhouette, int reach)
        : width(silhouette.width()), height(silhouette.height()), reach(reach),
          distances(size_t(width) * size_t(height), infinity)
    {
        const std::vector<int> vertical = verticalDistances(silhouette);
        const QRect around = boundingBox(silhouette)
                                 .adjusted(-reach, -reach, reach, reach)
                                 .intersected(QRect(0, 0, width, height));
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                distances[index(x, y)] = nearestAlongRow(vertical, x, y);
    }

    float at(int x, int y) const { return distances[index(x, y)]; }
    float at(const QPoint &p) const { return at(p.x(), p.y()); }

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }

    // Per pixel, how far up or down its column the nearest silhouette pixel
    // lies; `reach + 1` stands for farther.
    std::vector<int> verticalDistances(const QImage &silhouette) const
    {
        std::vector<int> vertical(distances.size(), reach + 1);
        for (int x = 0; x < width; ++x) {
            int last = -1;
            for (int y = 0; y < height; ++y) {
                if (mask::isSet(silhouette, x, y))
                    last = y;
                if (last >= 0)
                    vertical[index(x, y)] = qMin(reach + 1, y - last);
            }
            last = -1;
            for (int y = height - 1; y >= 0; --y) {
                if (mask::isSet(silhouette, x, y))
                    last = y;
                if (last >= 0)
                    vertical[index(x, y)] = qMin(vertical[index(x, y)], last - y);
            }
        }
        return vertical;
    }

    float nearestAlongRow(const std::vector<int> &vertical, int x, int y) const
    {
        int best = reach * reach + 1;
        for (int column = qMax(0, x - reach); column <= qMin(width - 1, x + reach); ++column) {
            const int dx = column - x;
            const int dy = vertical[index(column, y)];
            best = qMin(best, dx * dx + dy * dy);
        }
        return best > reach * reach ? infinity : std::sqrt(float(best));
    }

    int width;
    int height;
    int reach;
    std::vector<float> distances;
};

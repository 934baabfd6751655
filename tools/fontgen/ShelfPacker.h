#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

// Places boxes on horizontal shelves, tallest first, keeping a gap between
// neighbours so that no box samples its neighbour's field when filtered.
class ShelfPacker
{
public:
    ShelfPacker(QSize area, int gap);

    // Top-left corners in the order of `sizes`; throws when they do not fit.
    std::vector<QPoint> pack(const std::vector<QSize> &sizes) const;

private:
    std::vector<std::size_t> tallestFirst(const std::vector<QSize> &sizes) const;

    QSize area;
    int gap;
};

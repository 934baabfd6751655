/*
 * Turns box sizes into positions by walking the boxes from tallest to shortest and laying them
 * left to right in rows. The walk carries the original indices, so each corner lands in its own
 * box's slot.
 */
#include "ShelfPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

ShelfPacker::ShelfPacker(QSize area, int gap) : area(area), gap(gap) {}

std::vector<std::size_t> ShelfPacker::tallestFirst(const std::vector<QSize> &sizes) const
{
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that equal heights keep their input order and the output
    // does not depend on the sort implementation.
    std::stable_sort(order.begin(), order.end(), [&sizes](std::size_t a, std::size_t b) {
        return sizes[a].height() > sizes[b].height();
    });
    return order;
}

std::vector<QPoint> ShelfPacker::pack(const std::vector<QSize> &sizes) const
{
    std::vector<QPoint> corners(sizes.size());
    int x = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    for (const std::size_t i : tallestFirst(sizes)) {
        const QSize size = sizes[i];
        // An empty size keeps the default corner (0, 0) and uses up neither space nor gap.
        if (size.isEmpty())
            continue;
        // The right edge needs no gap: with width 100 and gap 2, boxes of 60 and 38 share a shelf,
        // as 62 + 38 = 100.
        if (x + size.width() > area.width()) {
            shelfTop += shelfHeight + gap;
            x = 0;
            shelfHeight = 0;
        }
        if (size.width() > area.width() || shelfTop + size.height() > area.height())
            throw std::runtime_error("the glyphs do not fit in the atlas");
        corners[i] = QPoint(x, shelfTop);
        x += size.width() + gap;
        shelfHeight = std::max(shelfHeight, size.height());
    }
    return corners;
}

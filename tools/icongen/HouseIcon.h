#pragma once

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QString>
#include <vector>

// The application icon: the scene's house seen from the front, walls, gable
// roof, chimney, door and two windows in the texture's colours, wrapped in
// the viewer's orange outline band. Every corner lies on a 16 x 16 grid, so
// at each size that is a multiple of 16 the edges fall on pixel boundaries
// and the icon stays sharp at 16 pixels; only the roof's slopes are smoothed.
class HouseIcon
{
public:
    static constexpr int grid = 16;

    // One flat-coloured polygon in grid units; the parts that make up the
    // silhouette carry the band round them.
    struct Part
    {
        QPolygonF corners;
        QColor colour;
        bool banded;
    };

    HouseIcon();

    // size x size pixels, transparent round the house.
    QImage image(int size) const;
    // The same drawing as a scalable SVG document.
    QString svg() const;

private:
    std::vector<Part> parts; // in painting order
};

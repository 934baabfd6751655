#pragma once

#include <QMatrix4x4>
#include <QRect>
#include <QSize>
#include <QVector3D>

// Where a box lands on the screen, for the passes that work only on the
// pixels an object can cover.
class ProjectedBox
{
public:
    // The pixels of a `viewport` (device pixels, origin at the bottom left)
    // that the box from `minimum` to `maximum` can cover through `toClip`:
    // its corners projected, a pixel wider on each side; the whole viewport
    // when part of the box lies behind the camera.
    static QRect coveredPixels(const QMatrix4x4 &toClip, const QVector3D &minimum,
                               const QVector3D &maximum, const QSize &viewport);
};

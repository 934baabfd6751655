/*
 * Projects the eight corners of a box to pixels and returns the rectangle round them, cut to the
 * viewport.
 */
#include "geometry/ProjectedBox.h"

#include <QVector4D>
#include <QtMath>

QRect ProjectedBox::coveredPixels(const QMatrix4x4 &toClip, const QVector3D &minimum,
                                  const QVector3D &maximum, const QSize &viewport)
{
    const QRect whole(QPoint(0, 0), viewport);
    qreal left = viewport.width(), right = 0.0, bottom = viewport.height(), top = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        const QVector4D point(corner & 1 ? maximum.x() : minimum.x(),
                              corner & 2 ? maximum.y() : minimum.y(),
                              corner & 4 ? maximum.z() : minimum.z(), 1.0f);
        const QVector4D clip = toClip * point;
        // Dividing by a w of zero or less would mirror the corner or give no finite point, so the
        // bounds could miss the box.
        if (clip.w() <= 0.0f)
            return whole;
        // Maps -1..1 to 0..width: x / w = 0.5 in a viewport 800 wide gives 600.
        const qreal x = (clip.x() / clip.w() + 1.0) * 0.5 * viewport.width();
        const qreal y = (clip.y() / clip.w() + 1.0) * 0.5 * viewport.height();
        left = qMin(left, x);
        right = qMax(right, x);
        bottom = qMin(bottom, y);
        top = qMax(top, y);
    }
    const QRect pixels(QPoint(qFloor(left) - 1, qFloor(bottom) - 1),
                       QPoint(qCeil(right) + 1, qCeil(top) + 1));
    return pixels.intersected(whole);
}

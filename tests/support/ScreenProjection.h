#pragma once

#include "geometry/MeshArrays.h"

#include <QImage>
#include <QMatrix4x4>
#include <QPainter>
#include <QSize>

// Where world points and meshes land in a window of the given logical size.
struct ScreenProjection
{
    QMatrix4x4 projView;
    QSize size;

    // Logical pixel of a world point, origin at the top left.
    QPointF project(const QVector3D &world) const
    {
        const QVector3D ndc = (projView * QVector4D(world, 1.0f)).toVector3DAffine();
        return QPointF((ndc.x() + 1.0f) * 0.5f * size.width(),
                       (1.0f - ndc.y()) * 0.5f * size.height());
    }

    // The screen rectangle between two world points, one byte per pixel: the
    // area of something flat that faces the camera, such as a label.
    QImage rectangle(const QVector3D &corner, const QVector3D &opposite) const
    {
        QImage mask(size, QImage::Format_Grayscale8);
        mask.fill(0);
        QPainter(&mask).fillRect(QRectF(project(corner), project(opposite)).normalized(),
                                 Qt::white);
        return mask;
    }

    // The silhouette of a mesh placed at `offset`, one byte per pixel.
    QImage silhouette(const MeshArrays &mesh, const QVector3D &offset) const
    {
        QImage mask(size, QImage::Format_Grayscale8);
        mask.fill(0);
        QPainter painter(&mask);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (int corner = 0; corner + 2 < mesh.vertexCount; corner += 3) {
            QPointF points[3];
            for (int i = 0; i < 3; ++i) {
                const float *p = mesh.positions.constData() + 3 * (corner + i);
                points[i] = project(QVector3D(p[0], p[1], p[2]) + offset);
            }
            painter.drawPolygon(points, 3);
        }
        return mask;
    }
};

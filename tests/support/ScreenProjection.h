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

    // The world point that the centre of logical pixel `at` shows on the
    // plane through `onPlane` with `normal`.
    QVector3D pointOnPlane(const QPoint &at, const QVector3D &onPlane,
                           const QVector3D &normal) const
    {
        const QMatrix4x4 inverse = projView.inverted();
        const float x = (at.x() + 0.5f) / size.width() * 2.0f - 1.0f;
        const float y = 1.0f - (at.y() + 0.5f) / size.height() * 2.0f;
        const QVector3D near = (inverse * QVector4D(x, y, -1.0f, 1.0f)).toVector3DAffine();
        const QVector3D far = (inverse * QVector4D(x, y, 1.0f, 1.0f)).toVector3DAffine();
        const QVector3D direction = far - near;
        const float along = QVector3D::dotProduct(onPlane - near, normal) /
                            QVector3D::dotProduct(direction, normal);
        return near + direction * along;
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

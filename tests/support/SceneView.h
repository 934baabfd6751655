#pragma once

#include "WidgetProbe.h"
#include "app/Widget.h"
#include "geometry/ColladaLoader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

// A shown viewer window plus what the rendering tests need to find objects in
// its frames: screen projection of meshes and masks of their silhouettes.
class SceneView
{
public:
    SceneView() : frames(&widget, &QOpenGLWidget::frameSwapped)
    {
        widget.setFormat(Widget::requestedFormat());
        widget.show();
    }

    bool waitForFirstFrame()
    {
        if (!QTest::qWaitForWindowExposed(&widget))
            return false;
        return waitForIdle();
    }

    // Waits until no frame has been drawn for a while, so that every
    // requested frame (a pick schedules one more) has been shown.
    bool waitForIdle()
    {
        if (!QTest::qWaitFor([this] { return frames.count() > 0; }, 5000))
            return false;
        int seen = -1;
        while (seen != frames.count()) {
            seen = frames.count();
            QTest::qWait(150);
        }
        return true;
    }

    QImage grab() { return widget.grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

    WidgetProbe probe() { return WidgetProbe{widget}; }

    // Logical pixel of a world point, origin at the top left.
    QPointF project(const QVector3D &world) const
    {
        const QMatrix4x4 projView = WidgetProbe{const_cast<Widget &>(widget)}.currentProjView();
        const QVector4D clip = projView * QVector4D(world, 1.0f);
        const QVector3D ndc = clip.toVector3DAffine();
        return QPointF((ndc.x() + 1.0f) * 0.5f * widget.width(),
                       (1.0f - ndc.y()) * 0.5f * widget.height());
    }

    // The silhouette of a mesh placed at `offset`, in logical pixels.
    QImage silhouette(const MeshArrays &mesh, const QVector3D &offset) const
    {
        QImage mask(widget.size(), QImage::Format_Grayscale8);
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

    static MeshArrays model(const QString &name)
    {
        QFile file(":/Assets/Models/" + name);
        if (!file.open(QIODevice::ReadOnly))
            return MeshArrays();
        return ColladaLoader::expand(file.readAll());
    }

    Widget widget;
    QSignalSpy frames;
};

namespace mask {

inline bool isSet(const QImage &image, int x, int y)
{
    return image.valid(x, y) && image.constScanLine(y)[x] != 0;
}

// Pixels within `radius` (square neighbourhood) of a set pixel.
inline QImage dilated(const QImage &source, int radius)
{
    QImage result = source;
    for (int step = 0; step < radius; ++step) {
        const QImage previous = result;
        for (int y = 0; y < result.height(); ++y) {
            uchar *row = result.scanLine(y);
            for (int x = 0; x < result.width(); ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (isSet(previous, x + dx, y + dy))
                            row[x] = 255;
        }
    }
    return result;
}

inline QImage combined(const QImage &a, const QImage &b, bool keepWhereBSet)
{
    QImage result = a;
    for (int y = 0; y < result.height(); ++y) {
        uchar *row = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x)
            if (isSet(b, x, y) != keepWhereBSet)
                row[x] = 0;
    }
    return result;
}

inline QImage intersection(const QImage &a, const QImage &b) { return combined(a, b, true); }
inline QImage without(const QImage &a, const QImage &b) { return combined(a, b, false); }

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

inline int count(const QImage &area)
{
    int total = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            total += isSet(area, x, y);
    return total;
}

} // namespace mask

// The outline and text colour (1, 0.65, 0), allowing for edge blending.
inline bool isOrange(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return r >= 200 && g >= 130 && g <= 200 && b <= 60 && r - g >= 50;
}

// Share of the mask's pixels (in logical coordinates) that are orange in the frame.
inline double orangeShare(const QImage &frame, const QImage &area)
{
    const qreal scale = qreal(frame.width()) / area.width();
    int total = 0, orange = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (mask::isSet(area, x, y)) {
                ++total;
                if (isOrange(frame.pixel(int((x + 0.5) * scale), int((y + 0.5) * scale))))
                    ++orange;
            }
    return total ? double(orange) / total : 0.0;
}

#pragma once

#include "ScreenProjection.h"

#include <QMatrix4x4>
#include <QPoint>
#include <QSize>

// The viewer's camera as the tests expect it, from the program's fixed
// numbers rather than from the program: the start values, what a drag of
// one pixel or a wheel notch is worth, and the 50 degree perspective from
// 0.1 to 500.
struct CameraPose
{
    float distance = 10.0f;
    float angleX = 15.0f;
    float angleY = 40.0f;
    float panX = -2.0f;
    float panY = 2.0f;

    // A middle-button drag in a window of `size`: vertical motion tilts by
    // 90 degrees per window width, horizontal motion turns by 180 degrees
    // per window height.
    void turn(const QPoint &drag, const QSize &size)
    {
        angleX = qBound(-85.0f, angleX + drag.y() * 90.0f / size.width(), 85.0f);
        angleY += drag.x() * 180.0f / size.height();
    }

    // A right-button drag: the scene follows the mouse, 100 pixels per unit.
    void pan(const QPoint &drag)
    {
        panX += drag.x() / 100.0f;
        panY += drag.y() / 100.0f;
    }

    // A wheel turn of `delta` eighths of a degree: a notch of 120 brings the
    // scene 0.24 units nearer.
    void zoom(int delta) { distance -= delta / 500.0f; }

    QMatrix4x4 viewMatrix() const
    {
        QMatrix4x4 view;
        view.translate(panX, -panY, -distance);
        view.rotate(angleX, 1.0f, 0.0f, 0.0f);
        view.rotate(angleY, 0.0f, 1.0f, 0.0f);
        return view;
    }

    // Where the world lands in a window of `size` logical pixels.
    ScreenProjection screen(const QSize &size) const
    {
        QMatrix4x4 projection;
        projection.perspective(50.0f, float(size.width()) / float(size.height()), 0.1f, 500.0f);
        return ScreenProjection{projection * viewMatrix(), size};
    }
};

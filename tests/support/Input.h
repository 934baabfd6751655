#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

// Input as the window system delivers it. QTest's mouseMove warps the cursor
// and carries no buttons, so a drag's moves are sent directly.
inline void dragTo(QWidget *widget, const QPoint &position, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A drag with `button` held from `from` to `to`.
inline void mouseDrag(QWidget *widget, Qt::MouseButton button, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(widget, button, {}, from);
    dragTo(widget, to, button);
    QTest::mouseRelease(widget, button, {}, to);
}

// One wheel turn of `delta` eighths of a degree at the window's centre.
inline void turnWheel(QWidget *widget, int delta)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

#pragma once

#include "FirstFrame.h"
#include "Input.h"
#include "ObservedWidget.h"
#include "WidgetProbe.h"

#include <QSignalSpy>
#include <QtTest>

// The viewer window on a context that reports every GL error, driven as a
// user drives it. Each step waits for the frame that carries it out, for at
// most `deadline` milliseconds: under memcheck a frame takes seconds.
class GlSession
{
public:
    explicit GlSession(int deadline = 10000)
        : frames(&widget, &QOpenGLWidget::frameSwapped), deadline(deadline)
    {
        widget.show();
    }

    // Shown and drawn, with the logger on a context of the profile the run
    // asked for.
    bool started() { return waitForFirstFrame(widget, frames, deadline) && widget.observing(); }

    // A left click, and the frame whose pick pass read it.
    bool click(const QPoint &at)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
        return picksDone();
    }

    // Whether every click so far has been read by a pick pass.
    bool picksDone()
    {
        return QTest::qWaitFor([this] { return !WidgetProbe{widget}.clickPending(); }, deadline);
    }

    // A turn (middle button) and a pan (right button) from the centre, and a
    // wheel notch.
    void moveTheCamera()
    {
        const QPoint centre(widget.width() / 2, widget.height() / 2);
        mouseDrag(&widget, Qt::MiddleButton, centre, centre + QPoint(30, 15));
        mouseDrag(&widget, Qt::RightButton, centre, centre + QPoint(-20, 10));
        turnWheel(&widget, 120);
    }

    // A key that changes the picture, and the frame that shows the change.
    bool press(Qt::Key key)
    {
        const int shown = frames.count();
        QTest::keyClick(&widget, key);
        return frameAfter(shown);
    }

    // Another size, and a frame at it.
    bool resize(const QSize &size)
    {
        const int shown = frames.count();
        widget.resize(size);
        return frameAfter(shown);
    }

    // Fails the running test, naming them, if GL reported errors.
    void verifyNoGlError() const
    {
        QVERIFY2(widget.errors.isEmpty(), qPrintable(widget.errors.join('\n')));
    }

    ObservedWidget widget;
    QSignalSpy frames;

private:
    bool frameAfter(int shown)
    {
        return QTest::qWaitFor([this, shown] { return frames.count() > shown; }, deadline);
    }

    const int deadline;
};

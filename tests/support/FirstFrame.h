#pragma once

#include "TestProfile.h"

#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QtTest>

// Whether a shown window is exposed and has drawn a frame (counted by
// `frames`, its frameSwapped spy) on a context of the profile the run asked
// for. A loaded machine may take seconds for the first frame, and a program
// under memcheck a minute: `deadline` is in milliseconds.
inline bool waitForFirstFrame(QOpenGLWidget &widget, const QSignalSpy &frames, int deadline = 10000)
{
    return QTest::qWaitForWindowExposed(&widget, deadline) &&
           QTest::qWaitFor([&frames] { return frames.count() > 0; }, deadline) &&
           testprofile::matches(widget.context());
}

#pragma once

#include "TestProfile.h"

#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QtTest>

// Whether a shown window is exposed and has drawn a frame (counted by
// `frames`, its frameSwapped spy) on a context of the profile the run asked
// for. A loaded machine may take seconds for the first frame.
inline bool waitForFirstFrame(QOpenGLWidget &widget, const QSignalSpy &frames)
{
    return QTest::qWaitForWindowExposed(&widget) &&
           QTest::qWaitFor([&frames] { return frames.count() > 0; }, 10000) &&
           testprofile::matches(widget.context());
}

#pragma once

#include "Masks.h"
#include "ScreenProjection.h"
#include "TestProfile.h"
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
    explicit SceneView(const QSurfaceFormat &format = Widget::requestedFormat())
        : frames(&widget, &QOpenGLWidget::frameSwapped)
    {
        widget.setFormat(testprofile::applied(format));
        widget.show();
    }

    bool waitForFirstFrame()
    {
        if (!QTest::qWaitForWindowExposed(&widget))
            return false;
        return waitForIdle() && testprofile::matches(widget.context());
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

    ScreenProjection projection() const
    {
        return ScreenProjection{WidgetProbe{const_cast<Widget &>(widget)}.currentProjView(),
                                widget.size()};
    }

    QPointF project(const QVector3D &world) const { return projection().project(world); }

    QImage silhouette(const MeshArrays &mesh, const QVector3D &offset) const
    {
        return projection().silhouette(mesh, offset);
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

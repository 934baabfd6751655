#pragma once

#include "CameraPose.h"
#include "FirstFrame.h"
#include "Input.h"
#include "Masks.h"
#include "SceneLayout.h"
#include "ScreenProjection.h"
#include "TestProfile.h"
#include "WidgetProbe.h"
#include "app/Widget.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

// A shown viewer window, driven with mouse events as a user drives it, and
// what the rendering tests need to find objects in its frames. Where things
// should appear comes from `pose`, the camera the tests expect, never from
// the window's own matrices.
class SceneView
{
public:
    // Not square, so that a projection with its aspect ratio turned over shows.
    static constexpr QSize defaultSize{640, 400};
    static constexpr QVector3D housePosition = scene::housePosition;
    static constexpr QVector3D treePosition = scene::treePosition;

    // A window placed at `position` before it is shown opens on the screen
    // there, at that screen's pixel ratio.
    explicit SceneView(const QSize &size = defaultSize,
                       const QSurfaceFormat &format = Widget::requestedFormat(),
                       const std::optional<QPoint> &position = std::nullopt)
        : frames(&widget, &QOpenGLWidget::frameSwapped)
    {
        widget.setFormat(testprofile::applied(format));
        widget.resize(size);
        if (position)
            widget.move(*position);
        widget.show();
    }

    bool waitForFirstFrame() { return ::waitForFirstFrame(widget, frames); }

    // The start again through the viewer's own inputs, for tests that need no
    // fresh window: the help hidden, the camera where it starts (Home), the
    // frame (1) with its caption, the house selected and outlined by the shell.
    void backToStart()
    {
        if (probe().helpShown())
            QTest::keyClick(&widget, Qt::Key_F1);
        QTest::keyClick(&widget, Qt::Key_Home);
        QTest::keyClick(&widget, Qt::Key_1);
        if (probe().treeSelected())
            QTest::keyClick(&widget, Qt::Key_Tab);
        backToTheShell();
        widget.setCaptionShown(true);
        pose = CameraPose();
    }

    // The stencil shell alone, and the screen-space band at its start width,
    // through the keys O, S, [ and ].
    void backToTheShell()
    {
        const OutlineStyle style = widget.outlineStyle();
        if (style.method != OutlineMethod::Shell)
            QTest::keyClick(&widget, Qt::Key_O);
        if (style.split)
            QTest::keyClick(&widget, Qt::Key_S);
        const int steps = OutlineStyle::defaultWidth - style.width;
        for (int step = 0; step < qAbs(steps); ++step)
            QTest::keyClick(&widget, steps > 0 ? Qt::Key_BracketRight : Qt::Key_BracketLeft);
    }

    // A left click, and the frame whose pick pass has read it.
    bool click(const QPoint &at)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
        return QTest::qWaitFor([this] { return !probe().clickPending(); }, 10000);
    }

    // Drags with the middle (turn) or right (pan) button from the window's
    // centre; the expected pose follows.
    void turn(const QPoint &drag)
    {
        dragWith(Qt::MiddleButton, drag);
        pose.turn(drag, size());
    }
    void pan(const QPoint &drag)
    {
        dragWith(Qt::RightButton, drag);
        pose.pan(drag);
    }

    // Renders the current state: grabbing paints a frame of its own.
    QImage grab() { return widget.grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

    WidgetProbe probe() { return WidgetProbe{widget}; }
    QSize size() const { return widget.size(); }

    ScreenProjection projection() const { return pose.screen(size()); }
    QPointF project(const QVector3D &world) const { return projection().project(world); }
    QImage silhouette(const MeshArrays &mesh, const QVector3D &offset) const
    {
        return projection().silhouette(mesh, offset);
    }

    static MeshArrays model(const QString &name) { return scene::model(name); }

    // A point well inside what `target` shows at the expected pose: "house"
    // or "tree" away from the other, "ground" in front of both, "background"
    // in a corner.
    QPoint pointOn(const QString &target) const { return pointOn(target, projection()); }
    // The same in a window of the default size before the camera moved, for
    // inputs chosen before there is a window.
    static QPoint pointOnAtStart(const QString &target)
    {
        return pointOn(target, CameraPose().screen(defaultSize));
    }

    Widget widget;
    QSignalSpy frames;
    CameraPose pose;

private:
    static QPoint pointOn(const QString &target, const ScreenProjection &projection)
    {
        static const MeshArrays houseMesh = model("House.dae");
        static const MeshArrays treeMesh = model("Tree.dae");
        const QImage house = projection.silhouette(houseMesh, housePosition);
        const QImage tree = projection.silhouette(treeMesh, treePosition);
        if (target == "house")
            return mask::wellInside(house, tree);
        if (target == "tree")
            return mask::wellInside(tree, house);
        if (target == "ground")
            return projection.project(QVector3D(1.5f, 0, 5)).toPoint();
        return QPoint(4, 4);
    }

    void dragWith(Qt::MouseButton button, const QPoint &drag)
    {
        const QPoint start(size().width() / 2, size().height() / 2);
        QTest::mousePress(&widget, button, {}, start);
        dragTo(&widget, start + drag, button);
        QTest::mouseRelease(&widget, button, {}, start + drag);
    }
};

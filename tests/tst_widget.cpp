#include "CameraRotatorProbe.h"
#include "Input.h"
#include "TestProfile.h"
#include "WidgetProbe.h"
#include "app/Widget.h"

#include <QSignalSpy>
#include <QtTest>

class WidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void titleAndSize();
    void requestedFormat();
    void unshownWidgetIsDestroyedCleanly();
    void cameraStepCopiesViewAndSchedulesOneFrame();
    void resizeReachesTheCamera_data();
    void resizeReachesTheCamera();
};

void WidgetTest::titleAndSize()
{
    Widget widget;
    QCOMPARE(widget.windowTitle(), QStringLiteral("Stencil Outlining. OpenGL 3.3, Qt5, Quorrel"));
    QCOMPARE(widget.size(), QSize(512, 512));
    QVERIFY(widget.isWindow());
    QVERIFY(widget.parentWidget() == nullptr);
}

void WidgetTest::requestedFormat()
{
    const QSurfaceFormat format = Widget::requestedFormat();
    QCOMPARE(format.samples(), 8);
    QCOMPARE(format.depthBufferSize(), 24);
    QCOMPARE(format.stencilBufferSize(), 8);

    // Everything else stays at Qt's defaults.
    QSurfaceFormat expected;
    expected.setSamples(8);
    expected.setDepthBufferSize(24);
    expected.setStencilBufferSize(8);
#ifdef Q_OS_MACOS
    expected.setVersion(3, 3);
    expected.setProfile(QSurfaceFormat::CoreProfile);
#endif
    QCOMPARE(format, expected);
}

namespace {

QStringList messagesSaid;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messagesSaid << message;
}

} // namespace

// A window closed before it was ever shown has no context and nothing to
// release; its destruction must neither touch OpenGL nor say anything.
void WidgetTest::unshownWidgetIsDestroyedCleanly()
{
    auto *widget = new Widget;
    QVERIFY(!widget->isValid());
    messagesSaid.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    delete widget;
    qInstallMessageHandler(previous);
    QCOMPARE(messagesSaid, QStringList());
}

// Counts the update requests a window receives: each asks for one frame.
class UpdateRequestCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::UpdateRequest;
        return false;
    }
};

void WidgetTest::cameraStepCopiesViewAndSchedulesOneFrame()
{
    Widget widget;
    widget.setFormat(testprofile::applied(Widget::requestedFormat()));
    QSignalSpy frames(&widget, &QOpenGLWidget::frameSwapped);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(frames.count() > 0);
    QVERIFY(testprofile::matches(widget.context()));
    UpdateRequestCounter requests;
    widget.installEventFilter(&requests);
    frames.clear();

    WidgetProbe probe{widget};
    const QMatrix4x4 startView = probe.viewMatrix();
    const QMatrix4x4 projViewBefore = probe.projViewMatrix();

    // Two camera changes in one event cycle; nothing is drawn inside them.
    probe.camera().startRotating(100, 100);
    probe.camera().rotate(140, 130);
    probe.camera().zoom(120);
    QCOMPARE(probe.viewMatrix(), probe.camera().viewMatrix());
    QVERIFY(probe.viewMatrix() != startView);
    QCOMPARE(probe.projViewMatrix(), projViewBefore);
    QCOMPARE(frames.count(), 0);

    QTRY_VERIFY(frames.count() > 0);
    QCOMPARE(requests.count, 1);
    QVERIFY(probe.projViewMatrix() != projViewBefore);
}

void WidgetTest::resizeReachesTheCamera_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(640, 400);
    QTest::newRow("tall") << QSize(300, 600);
}

// The new size reaches the camera, which then turns the scene by 90 degrees
// per window width for vertical drags and 180 degrees per window height for
// horizontal ones.
void WidgetTest::resizeReachesTheCamera()
{
    QFETCH(QSize, size);
    Widget widget;
    widget.setFormat(testprofile::applied(Widget::requestedFormat()));
    QSignalSpy frames(&widget, &QOpenGLWidget::frameSwapped);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(frames.count() > 0);
    QVERIFY(testprofile::matches(widget.context()));

    QSignalSpy sizes(&widget, &Widget::sizeChanged);
    widget.resize(size);
    QTRY_COMPARE(sizes.count(), 1);
    QCOMPARE(sizes.first(), (QVariantList{float(size.width()), float(size.height())}));

    const QPoint start(50, 50), drag(30, 20);
    QTest::mousePress(&widget, Qt::MiddleButton, {}, start);
    dragTo(&widget, start + drag, Qt::MiddleButton);
    QTest::mouseRelease(&widget, Qt::MiddleButton, {}, start + drag);
    const CameraRotatorProbe camera{WidgetProbe{widget}.camera()};
    QCOMPARE(camera.angleX(), 15.0f + drag.y() * 90.0f / size.width());
    QCOMPARE(camera.angleY(), 40.0f + drag.x() * 180.0f / size.height());
}

QTEST_MAIN(WidgetTest)
#include "tst_widget.moc"

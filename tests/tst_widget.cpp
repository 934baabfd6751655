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
    QVERIFY(QSurfaceFormat::defaultFormat() != format);
}

void WidgetTest::unshownWidgetIsDestroyedCleanly()
{
    auto *widget = new Widget;
    delete widget;
}

void WidgetTest::cameraStepCopiesViewAndSchedulesOneFrame()
{
    Widget widget;
    widget.setFormat(testprofile::applied(Widget::requestedFormat()));
    QSignalSpy frames(&widget, &QOpenGLWidget::frameSwapped);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() > 0, 5000);
    QVERIFY(testprofile::matches(widget.context()));
    QTest::qWait(100);
    frames.clear();

    WidgetProbe probe{widget};
    const QMatrix4x4 startView = probe.viewMatrix();
    const QMatrix4x4 projViewBefore = probe.projViewMatrix();

    // Two camera changes in one event cycle.
    probe.camera().startRotating(100, 100);
    probe.camera().rotate(140, 130);
    probe.camera().zoom(120);
    QCOMPARE(probe.viewMatrix(), probe.camera().viewMatrix());
    QVERIFY(probe.viewMatrix() != startView);
    QCOMPARE(probe.projViewMatrix(), projViewBefore);

    QVERIFY(frames.wait(5000));
    QTest::qWait(200);
    QCOMPARE(frames.count(), 1);
}

QTEST_MAIN(WidgetTest)
#include "tst_widget.moc"

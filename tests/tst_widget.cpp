#include "CameraPose.h"
#include "FirstFrame.h"
#include "Input.h"
#include "MatrixCompare.h"
#include "TestProfile.h"
#include "WidgetProbe.h"
#include "app/Widget.h"

#include <QDir>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSignalSpy>
#include <QtTest>

#ifndef GL_MAX_SAMPLES
#define GL_MAX_SAMPLES 0x8D57
#endif
#ifndef GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE
#define GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE 0x8216
#endif
#ifndef GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE
#define GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE 0x8217
#endif

class WidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void shownWindowHasTheBuffersItDrawsWith();
    void requestedContextCompilesEveryShader();
    void unshownWidgetIsDestroyedCleanly();
    void cameraChangesInOneCycleShareOneFrame();
    void resizeReachesTheCamera_data();
    void resizeReachesTheCamera();
};

namespace {

// A shown viewer window that has drawn its first frame.
struct ShownWidget
{
    Widget widget;
    QSignalSpy frames{&widget, &QOpenGLWidget::frameSwapped};

    ShownWidget() { widget.setFormat(testprofile::applied(Widget::requestedFormat())); }

    bool show()
    {
        widget.show();
        return waitForFirstFrame(widget, frames);
    }
};

// The depth or stencil bits of the bound framebuffer.
GLint attachmentBits(QOpenGLFunctions *gl, GLenum attachment, GLenum bits)
{
    GLint value = 0;
    gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, bits, &value);
    return value;
}

} // namespace

// The outline needs an 8-bit stencil buffer, the scene a 24-bit depth buffer,
// and the edges multisampling: 8 samples, or as many as the system offers
// (llvmpipe offers 4). The frame is drawn into the widget's framebuffer, on
// a context made for the window.
void WidgetTest::shownWindowHasTheBuffersItDrawsWith()
{
    ShownWidget shown;
    QVERIFY(shown.show());
    const QSurfaceFormat context = shown.widget.context()->format();
    QVERIFY2(context.depthBufferSize() >= 24,
             qPrintable(QString::number(context.depthBufferSize())));
    QVERIFY2(context.stencilBufferSize() >= 8,
             qPrintable(QString::number(context.stencilBufferSize())));

    shown.widget.makeCurrent();
    QOpenGLFunctions *gl = shown.widget.context()->functions();
    GLint maxSamples = 0, samples = 0;
    gl->glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    gl->glGetIntegerv(GL_SAMPLES, &samples);
    const GLint depth =
        attachmentBits(gl, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint stencil =
        attachmentBits(gl, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    shown.widget.doneCurrent();
    QVERIFY2(samples >= qMin(8, int(maxSamples)),
             qPrintable(QString("%1 samples of %2").arg(samples).arg(maxSamples)));
    QVERIFY(maxSamples < 2 || samples > 1);
    QVERIFY2(depth >= 24, qPrintable(QString::number(depth)));
    QVERIFY2(stencil >= 8, qPrintable(QString::number(stencil)));
}

// What the request is for: a context, as the platform makes it from the
// request alone, in which every program of the resource tree builds. A
// fragment shader pairs with the vertex shader of its name, or else with the
// screen passes' own, and every vertex shader serves some program.
void WidgetTest::requestedContextCompilesEveryShader()
{
    QOffscreenSurface surface;
    surface.setFormat(Widget::requestedFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(Widget::requestedFormat());
    QVERIFY(context.create());
    QVERIFY(context.makeCurrent(&surface));
    const QDir folder(QStringLiteral(":/Assets/Shaders"));
    QStringList unusedVertexShaders = folder.entryList({QStringLiteral("*.vert")});
    const QStringList fragmentShaders = folder.entryList({QStringLiteral("*.frag")});
    QVERIFY(fragmentShaders.size() >= 3);
    for (const QString &fragment : fragmentShaders) {
        QString vertex = QFileInfo(fragment).completeBaseName() + QStringLiteral(".vert");
        if (!folder.exists(vertex))
            vertex = QStringLiteral("screenspace.vert");
        unusedVertexShaders.removeAll(vertex);
        QOpenGLShaderProgram program;
        QVERIFY2(program.addShaderFromSourceFile(QOpenGLShader::Vertex, folder.filePath(vertex)) &&
                     program.addShaderFromSourceFile(QOpenGLShader::Fragment,
                                                     folder.filePath(fragment)) &&
                     program.link(),
                 qPrintable(vertex + " + " + fragment + ": " + program.log()));
    }
    context.doneCurrent();
    QVERIFY2(unusedVertexShaders.isEmpty(), qPrintable(unusedVertexShaders.join(", ")));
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

// Camera changes ask for a frame without drawing one, and the changes made
// in one event cycle share it: Qt merges their update requests into one. The
// window system may add requests of its own on a busy machine, but never one
// per change.
void WidgetTest::cameraChangesInOneCycleShareOneFrame()
{
    ShownWidget shown;
    QVERIFY(shown.show());
    Widget &widget = shown.widget;
    UpdateRequestCounter requests;
    widget.installEventFilter(&requests);
    shown.frames.clear();

    WidgetProbe probe{widget};
    const QMatrix4x4 startView = probe.viewMatrix();
    const QMatrix4x4 projViewBefore = probe.projViewMatrix();

    constexpr int changes = 10;
    probe.camera().startRotating(100, 100);
    for (int step = 1; step < changes; ++step)
        probe.camera().rotate(100 + 4 * step, 100 + 3 * step);
    probe.camera().zoom(120);
    QCOMPARE(probe.viewMatrix(), probe.camera().viewMatrix());
    QVERIFY(probe.viewMatrix() != startView);
    // Nothing is drawn inside them.
    QCOMPARE(probe.projViewMatrix(), projViewBefore);
    QCOMPARE(shown.frames.count(), 0);

    QTRY_VERIFY(shown.frames.count() > 0);
    QVERIFY(probe.projViewMatrix() != projViewBefore);
    QVERIFY2(requests.count >= 1 && requests.count < changes && shown.frames.count() < changes,
             qPrintable(QString("%1 update requests, %2 frames")
                            .arg(requests.count)
                            .arg(shown.frames.count())));
}

void WidgetTest::resizeReachesTheCamera_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(640, 400);
    QTest::newRow("tall") << QSize(300, 600);
}

// A turn is worth so many degrees per window width or height: after a
// resize, a middle drag turns the view as far as the expected camera turns at
// the new size, which is not as far as at the old one.
void WidgetTest::resizeReachesTheCamera()
{
    QFETCH(QSize, size);
    ShownWidget shown;
    QVERIFY(shown.show());
    Widget &widget = shown.widget;
    const QSize startSize = widget.size();

    const int framesBefore = shown.frames.count();
    widget.resize(size);
    QTRY_VERIFY(shown.frames.count() > framesBefore);

    const QPoint start(50, 50), drag(30, 20);
    mouseDrag(&widget, Qt::MiddleButton, start, start + drag);

    CameraPose expected, atStartSize;
    expected.turn(drag, size);
    atStartSize.turn(drag, startSize);
    QVERIFY(!nearlyEqual(expected.viewMatrix(), atStartSize.viewMatrix()));
    const QMatrix4x4 seen = WidgetProbe{widget}.viewMatrix();
    QVERIFY2(nearlyEqual(seen, expected.viewMatrix()), text(seen).constData());
}

QTEST_MAIN(WidgetTest)
#include "tst_widget.moc"

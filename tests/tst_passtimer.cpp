// The GPU timer of the passes: every view and outline style times each pass
// at most once per frame, nested scopes are one pass, and a frame's results
// are read only once the GPU has finished it, however many frames that
// leaves in flight up to the timer's limit, beyond which frames go untimed.
#include "FirstFrame.h"
#include "ObservedWidget.h"
#include "WidgetProbe.h"
#include "render/PassTimer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QtTest>
#include <map>
#include <memory>

Q_DECLARE_METATYPE(PassViews::View)
Q_DECLARE_METATYPE(OutlineStyle)

namespace {

using Pass = PassTimer::Pass;
using View = PassViews::View;

// A context of its own on an offscreen surface, current while it lives.
class OwnContext
{
public:
    explicit OwnContext(const QSurfaceFormat &format)
    {
        context.setFormat(format);
        surface.setFormat(format);
        surface.create();
        made = context.create() && context.makeCurrent(&surface);
    }
    ~OwnContext()
    {
        if (made)
            context.doneCurrent();
    }

    bool isCurrent() const { return made; }
    QOpenGLExtraFunctions &functions() { return *context.extraFunctions(); }

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
    bool made = false;
};

// A draw that keeps the GPU busy far longer than the CPU takes to issue many
// frames: every pixel of its target runs a long chain of dependent steps.
class SlowDraw
{
public:
    explicit SlowDraw(QOpenGLExtraFunctions &gl) : gl(gl)
    {
        vertexArray.create();
        // One triangle over the whole target.
        program.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                        "#version 330 core\n"
                                        "void main() {\n"
                                        "    gl_Position = vec4(gl_VertexID == 1 ? 3 : -1,\n"
                                        "                       gl_VertexID == 2 ? 3 : -1, 0, 1);\n"
                                        "}\n");
        program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                        "#version 330 core\n"
                                        "uniform int steps;\n"
                                        "out vec4 colour;\n"
                                        "void main() {\n"
                                        "    float x = gl_FragCoord.x * 0.01 + gl_FragCoord.y;\n"
                                        "    for (int i = 0; i < steps; ++i)\n"
                                        "        x = fract(sin(x) * 43758.5453);\n"
                                        "    colour = vec4(x, 0, 0, 1);\n"
                                        "}\n");
        ready = program.link() && target.isValid();
    }

    bool isReady() const { return ready; }
    // About half a second on llvmpipe, a hundred times what issuing all of
    // the test's frames takes.
    void draw()
    {
        target.bind();
        gl.glViewport(0, 0, target.width(), target.height());
        vertexArray.bind();
        program.bind();
        program.setUniformValue("steps", 3000);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    void drawQuickFrame()
    {
        target.bind();
        gl.glClear(GL_COLOR_BUFFER_BIT);
    }

private:
    QOpenGLExtraFunctions &gl;
    QOpenGLVertexArrayObject vertexArray;
    QOpenGLShaderProgram program;
    QOpenGLFramebufferObject target{256, 256};
    bool ready = false;
};

// Every frame the widget reports, by serial.
struct ReportedFrames
{
    explicit ReportedFrames(Widget &widget)
    {
        QObject::connect(
            &widget, &Widget::frameTimed,
            [this](quint64 serial, const PassTimer::Frame &frame) { frames[serial] = frame; });
    }
    std::map<quint64, PassTimer::Frame> frames;
};

OutlineStyle outlineStyle(OutlineMethod method, bool split)
{
    OutlineStyle style;
    style.method = method;
    style.split = split;
    return style;
}

} // namespace

class PassTimerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyViewTimesEachPassOnce_data();
    void everyViewTimesEachPassOnce();
    void nestedScopesAreTheOuterPass();
    void framesWaitInFlightUntilTheGpuIsDone();

private:
    std::unique_ptr<ObservedWidget> widget;
    std::unique_ptr<QSignalSpy> swapped;
    std::unique_ptr<ReportedFrames> reported;
};

void PassTimerTest::initTestCase()
{
    widget = std::make_unique<ObservedWidget>();
    widget->timeFrames();
    reported = std::make_unique<ReportedFrames>(*widget);
    swapped = std::make_unique<QSignalSpy>(widget.get(), &QOpenGLWidget::frameSwapped);
    widget->show();
    QVERIFY(waitForFirstFrame(*widget, *swapped));
    QVERIFY(widget->timesFrames());
}

void PassTimerTest::cleanupTestCase()
{
    widget.reset();
}

// Whether each view runs the outline pass, by what it draws: the stencil
// view of the shell and the pick image draw no outline; the screen-space
// steps all flood the silhouette, and a split view shows both methods' steps.
void PassTimerTest::everyViewTimesEachPassOnce_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<OutlineStyle>("style");
    QTest::addColumn<bool>("outlined");

    const OutlineStyle shell = outlineStyle(OutlineMethod::Shell, false);
    const OutlineStyle screen = outlineStyle(OutlineMethod::ScreenSpace, false);
    const OutlineStyle split = outlineStyle(OutlineMethod::Shell, true);
    const OutlineStyle splitScreen = outlineStyle(OutlineMethod::ScreenSpace, true);
    const struct
    {
        const char *name;
        View view;
        bool shellOutlined;
    } views[] = {{"frame", View::Frame, true},     {"stencil", View::Stencil, false},
                 {"shell", View::Outline, true},   {"band", View::Band, true},
                 {"pick", View::PickImage, false}, {"field", View::DistanceField, true}};
    for (const auto &row : views) {
        const bool whole = row.view == View::Frame || row.view == View::DistanceField;
        const bool screenOutlined = row.view != View::PickImage;
        QTest::addRow("%s, shell", row.name) << row.view << shell << row.shellOutlined;
        QTest::addRow("%s, screen", row.name) << row.view << screen << screenOutlined;
        QTest::addRow("%s, split", row.name) << row.view << split << (whole || screenOutlined);
        QTest::addRow("%s, split after screen", row.name)
            << row.view << splitScreen << (whole || screenOutlined);
    }
}

void PassTimerTest::everyViewTimesEachPassOnce()
{
    QFETCH(View, view);
    QFETCH(OutlineStyle, style);
    QFETCH(bool, outlined);

    const int repeatedBefore = WidgetProbe{*widget}.passTimer().repeatedPasses();
    const quint64 before = widget->lastFrameSerial();
    widget->showView(view);
    widget->setOutlineStyle(style);
    // A click, so that the pick pass runs beside the others too: its frame,
    // and the frame that the pick asks for.
    widget->pickAt(QPointF(widget->width() / 2.0, widget->height() / 2.0));
    QVERIFY(QTest::qWaitFor([&] { return widget->lastFrameSerial() >= before + 2; }, 10000));
    widget->drainTimedFrames();

    QCOMPARE(WidgetProbe{*widget}.passTimer().repeatedPasses() - repeatedBefore, 0);
    int drawn = 0;
    int picked = 0;
    for (auto frame = reported->frames.upper_bound(before); frame != reported->frames.end();
         ++frame, ++drawn) {
        const auto &passes = frame->second.passMilliseconds;
        QVERIFY2(passes[int(Pass::Outline)].has_value() == outlined,
                 qPrintable(QString("frame %1").arg(frame->first)));
        picked += passes[int(Pass::Pick)].has_value();
    }
    QVERIFY(drawn >= 2);
    QCOMPARE(picked, 1);
    QVERIFY2(widget->errors.isEmpty(), qPrintable(widget->errors.join('\n')));
}

// Inner scopes belong to the pass around them; a pass that already ran in the
// frame is refused, and its first time kept.
void PassTimerTest::nestedScopesAreTheOuterPass()
{
    OwnContext own{QSurfaceFormat::defaultFormat()};
    QVERIFY(own.isCurrent());
    PassTimer timer;
    QVERIFY(timer.start());
    timer.beginFrame(7);
    {
        const PassTimer::Scope outer(&timer, Pass::Outline);
        {
            const PassTimer::Scope shellHalf(&timer, Pass::Outline);
        }
        const PassTimer::Scope screenHalf(&timer, Pass::Outline);
    }
    QCOMPARE(timer.repeatedPasses(), 0);
    {
        const PassTimer::Scope again(&timer, Pass::Outline);
    }
    QCOMPARE(timer.repeatedPasses(), 1);
    {
        const PassTimer::Scope labels(&timer, Pass::Labels);
    }
    timer.endFrame(0.5);
    const std::vector<PassTimer::TimedFrame> frames = timer.drain();
    QCOMPARE(int(frames.size()), 1);
    QCOMPARE(frames.front().serial, quint64(7));
    const auto &passes = frames.front().figures.passMilliseconds;
    QVERIFY(passes[int(Pass::Outline)].has_value());
    QVERIFY(passes[int(Pass::Labels)].has_value());
    QVERIFY(!passes[int(Pass::Objects)].has_value());
    QCOMPARE(frames.front().figures.cpuMilliseconds, 0.5);
}

// The first frame keeps the GPU busy for long; more frames follow than the
// timer ever held in flight, issued in a fraction of that time. While the
// first frame runs, no frame may come back (the others come after it) and
// the timer must not wait for it; afterwards every timed frame comes back in
// order.
void PassTimerTest::framesWaitInFlightUntilTheGpuIsDone()
{
    OwnContext own{QSurfaceFormat::defaultFormat()};
    QVERIFY(own.isCurrent());
    QOpenGLExtraFunctions &gl = own.functions();
    SlowDraw slow(gl);
    QVERIFY(slow.isReady());
    PassTimer timer;
    QVERIFY(timer.start());

    constexpr int untimed = 2;
    constexpr int frames = PassTimer::mostFramesInFlight + untimed;
    int returnedWhileBusy = 0;
    GLsync slowDrawDone = nullptr;
    for (int serial = 1; serial <= frames; ++serial) {
        timer.beginFrame(quint64(serial));
        {
            const PassTimer::Scope objects(&timer, Pass::Objects);
            if (serial == 1) {
                slow.draw();
                slowDrawDone = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            } else {
                slow.drawQuickFrame();
            }
        }
        returnedWhileBusy += int(timer.endFrame(0.0).size());
    }
    const GLenum slowDraw = gl.glClientWaitSync(slowDrawDone, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    gl.glDeleteSync(slowDrawDone);
    QVERIFY2(slowDraw == GL_TIMEOUT_EXPIRED, "the timer waited for the GPU");
    QCOMPARE(returnedWhileBusy, 0);
    QCOMPARE(timer.untimedFrames(), untimed);

    const std::vector<PassTimer::TimedFrame> drained = timer.drain();
    QCOMPARE(int(drained.size()), PassTimer::mostFramesInFlight);
    for (int index = 0; index < int(drained.size()); ++index) {
        QCOMPARE(drained[std::size_t(index)].serial, quint64(index + 1));
        QVERIFY(drained[std::size_t(index)].figures.passMilliseconds[int(Pass::Objects)]);
    }
}

QTEST_MAIN(PassTimerTest)
#include "tst_passtimer.moc"

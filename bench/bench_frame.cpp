// The CPU cost of one frame (and of one frame with a pick pass) at two window
// sizes, against a frame that only clears, measured in the same run. Each
// frame ends with glFinish so that llvmpipe's rendering is counted too.
#include "app/Widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

class BenchWidget : public Widget
{
public:
    using Widget::paintGL;

    void requestPick()
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(width() / 2.0, height() / 2.0),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&press);
    }
};

BenchWidget *widget = nullptr;

void resizeTo(const benchmark::State &state)
{
    widget->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QTest::qWait(50);
    widget->makeCurrent();
}

void finishFrame()
{
    QOpenGLContext::currentContext()->functions()->glFinish();
}

void BM_ClearOnly(benchmark::State &state)
{
    resizeTo(state);
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    for (auto _ : state) {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, widget->defaultFramebufferObject());
        gl->glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        finishFrame();
    }
}

void BM_Frame(benchmark::State &state)
{
    resizeTo(state);
    for (auto _ : state) {
        widget->paintGL();
        finishFrame();
    }
}

void BM_FrameWithPick(benchmark::State &state)
{
    resizeTo(state);
    for (auto _ : state) {
        widget->requestPick();
        widget->paintGL();
        finishFrame();
    }
}

} // namespace

BENCHMARK(BM_ClearOnly)->Args({512, 512})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Args({512, 512})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithPick)->Args({512, 512})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    BenchWidget viewer;
    viewer.setFormat(Widget::requestedFormat());
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer))
        return 1;
    widget = &viewer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

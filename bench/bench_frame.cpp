// The CPU cost of a frame on screen, the viewer against the baseline window
// (same surface format, a frame that only clears), and of a viewer frame with
// a pick pass against one without, at two window sizes, of each pass view
// against the frame, and of a frame outlined in screen space against one
// outlined by the shell at four band widths, all in the same run.
// A frame is what the event loop does after update(): paintGL, composition
// and buffer swap, run synchronously.
// The counters are the process's CPU time per frame in milliseconds,
// llvmpipe's worker threads included; the benchmark library's own CPU column
// counts only the calling thread. Repetitions run interleaved, and pick
// frames alternate with plain frames, so that a changing machine load
// reaches both sides of a ratio alike; the closing table compares medians.
// Run under an X server.
#include "BaselineWidget.h"
#include "BenchmarkArguments.h"
#include "CollectingReporter.h"
#include "FrameTiming.h"
#include "app/Widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using FrameTiming::frameCpuMs;
using FrameTiming::showFrame;

class ViewerWidget : public Widget
{
public:
    // A left click in the middle of the window: the next frame has a pick pass.
    void requestPick()
    {
        const QPointF centre(width() / 2.0, height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, mapToGlobal(centre.toPoint()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&press);
    }
};

// The screen-space band's widths measured, in logical pixels.
const std::vector<int64_t> outlineWidths = {2, 8, 32, 64};

ViewerWidget *viewer = nullptr;
BaselineWidget *baseline = nullptr;

// Only the measured window is shown, so no other window covers it or shares
// the X server's attention.
bool showOnly(QWidget *shown, QWidget *hidden, const benchmark::State &state)
{
    hidden->hide();
    shown->resize(int(state.range(0)), int(state.range(1)));
    shown->show();
    const bool exposed = QTest::qWaitForWindowExposed(shown);
    QTest::qWait(50);
    return exposed;
}

benchmark::Counter perFrame(double totalMs)
{
    return benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}

void measureFrames(benchmark::State &state, QWidget *shown, QWidget *hidden)
{
    if (!showOnly(shown, hidden, state)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    double total = 0;
    for (auto _ : state)
        total += frameCpuMs([shown] { showFrame(shown); });
    state.counters["cpu_ms"] = perFrame(total);
}

void BM_BaselineFrame(benchmark::State &state)
{
    measureFrames(state, baseline, viewer);
}

void BM_ViewerFrame(benchmark::State &state)
{
    measureFrames(state, viewer, baseline);
}

// Each iteration shows a plain frame and then a frame with a pick pass.
void BM_ViewerFrameThenPickFrame(benchmark::State &state)
{
    if (!showOnly(viewer, baseline, state)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    double plain = 0;
    double picking = 0;
    for (auto _ : state) {
        plain += frameCpuMs([] { showFrame(viewer); });
        picking += frameCpuMs([] {
            viewer->requestPick();
            showFrame(viewer);
        });
    }
    state.counters["cpu_ms"] = perFrame(plain);
    state.counters["pick_cpu_ms"] = perFrame(picking);
}

// The views that the keys 1 to 6 choose, by the names of their counters.
const std::pair<const char *, PassViews::View> passViews[] = {
    {"frame", PassViews::View::Frame},          {"stencil", PassViews::View::Stencil},
    {"shell", PassViews::View::Outline},        {"band", PassViews::View::Band},
    {"pick_image", PassViews::View::PickImage}, {"distance_field", PassViews::View::DistanceField},
};

// Each iteration shows one frame of every view, the frame's first, captions
// included.
void BM_PassViewFrames(benchmark::State &state)
{
    if (!showOnly(viewer, baseline, state)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    std::map<std::string, double> totals;
    for (auto _ : state)
        for (const auto &[name, view] : passViews)
            totals[name] += frameCpuMs([view = view] {
                viewer->showView(view);
                showFrame(viewer);
            });
    viewer->showView(PassViews::View::Frame);
    for (const auto &[name, total] : totals)
        state.counters[name + std::string("_cpu_ms")] = perFrame(total);
}

// Each iteration shows a frame outlined by the shell and then one outlined by
// the screen-space band of the width in the third argument.
void BM_OutlineMethodFrames(benchmark::State &state)
{
    if (!showOnly(viewer, baseline, state)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    OutlineStyle shell;
    OutlineStyle screenSpace;
    screenSpace.method = OutlineMethod::ScreenSpace;
    screenSpace.width = int(state.range(2));
    double shellTotal = 0;
    double screenSpaceTotal = 0;
    for (auto _ : state) {
        shellTotal += frameCpuMs([&] {
            viewer->setOutlineStyle(shell);
            showFrame(viewer);
        });
        screenSpaceTotal += frameCpuMs([&] {
            viewer->setOutlineStyle(screenSpace);
            showFrame(viewer);
        });
    }
    viewer->setOutlineStyle(shell);
    state.counters["shell_cpu_ms"] = perFrame(shellTotal);
    state.counters["screen_space_cpu_ms"] = perFrame(screenSpaceTotal);
}

void printRow(const std::string &metric, double value, double baseline, const char *target)
{
    std::printf("%-40s %10.2f %10.2f %7.2fx %9s\n", metric.c_str(), value, baseline,
                value / baseline, target);
}

// "pick_image" as "pick image".
std::string spaced(std::string name)
{
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

void printRenderer()
{
    viewer->makeCurrent();
    const auto *renderer = reinterpret_cast<const char *>(
        QOpenGLContext::currentContext()->functions()->glGetString(GL_RENDERER));
    std::printf("\nOpenGL renderer: %s\n\n", renderer ? renderer : "unknown");
    viewer->doneCurrent();
}

void printRatios(const CollectingReporter &reporter)
{
    std::printf("%-40s %10s %10s %8s %9s\n", "median CPU per frame (ms)", "measured", "against",
                "ratio", "target");
    for (const std::string size : {"512/512", "1920/1080"}) {
        printRow("viewer vs baseline frame at " + size,
                 reporter.median("BM_ViewerFrame", size, "cpu_ms"),
                 reporter.median("BM_BaselineFrame", size, "cpu_ms"), "<= 2x");
        printRow("pick frame vs plain frame at " + size,
                 reporter.median("BM_ViewerFrameThenPickFrame", size, "pick_cpu_ms"),
                 reporter.median("BM_ViewerFrameThenPickFrame", size, "cpu_ms"), "<= 1.2x");
    }
    for (const std::string size : {"512/512", "1920/1080"})
        for (const int64_t width : outlineWidths) {
            const std::string args = size + "/" + std::to_string(width);
            printRow("screen-space " + std::to_string(width) + " px (" +
                         std::to_string(ScreenSpaceOutline::rounds(float(width))) +
                         " rounds) vs shell at " + size,
                     reporter.median("BM_OutlineMethodFrames", args, "screen_space_cpu_ms"),
                     reporter.median("BM_OutlineMethodFrames", args, "shell_cpu_ms"),
                     width == 8 && size == "512/512" ? "<= 1.5x" : "-");
        }
    for (const auto &[name, view] : passViews)
        if (view != PassViews::View::Frame)
            printRow(spaced(name) + " view vs frame at 512/512",
                     reporter.median("BM_PassViewFrames", "512/512", name + std::string("_cpu_ms")),
                     reporter.median("BM_PassViewFrames", "512/512", "frame_cpu_ms"), "-");
}

} // namespace

// Iteration counts follow wall time: the calling thread's CPU time misses
// most of a frame.
BENCHMARK(BM_BaselineFrame)->Args({512, 512})->Args({1920, 1080})->UseRealTime();
BENCHMARK(BM_ViewerFrame)->Args({512, 512})->Args({1920, 1080})->UseRealTime();
BENCHMARK(BM_ViewerFrameThenPickFrame)->Args({512, 512})->Args({1920, 1080})->UseRealTime();
BENCHMARK(BM_PassViewFrames)->Args({512, 512})->UseRealTime();
BENCHMARK(BM_OutlineMethodFrames)
    ->ArgsProduct({{512}, {512}, {outlineWidths.begin(), outlineWidths.end()}})
    ->ArgsProduct({{1920}, {1080}, {outlineWidths.begin(), outlineWidths.end()}})
    ->UseRealTime();

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ViewerWidget viewerWidget;
    viewerWidget.setFormat(Widget::requestedFormat());
    BaselineWidget baselineWidget;
    viewer = &viewerWidget;
    baseline = &baselineWidget;

    std::vector<char *> arguments = withInterleavedRepetitions(argc, argv, 7);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRenderer();
    printRatios(reporter);
    return 0;
}

// How the cost of a model grows with it: the relief grid of 10 k, 100 k and
// 1 M triangles, and the same 12,000 triangles of a cube lattice as 1, 10,
// 100 and 1,000 objects. For each file: reading it in this process
// (ModelImporter) and through the import child as the viewer does
// (ImportProcess, the viewer's executable), the CPU time of a frame of a
// window showing it, drawn as bench_frame draws its frames, with the first
// object selected, and of a frame with a pick pass, and how much the
// process's resident memory grows when the window shows it.
// Repetitions run interleaved; the closing table compares medians of the
// same run: each size against the one before, each object count against one
// object, the import child against reading in the process.
// Run under an X server.
#include "BenchmarkArguments.h"
#include "CollectingReporter.h"
#include "FrameTiming.h"
#include "GeneratedModels.h"
#include "app/Widget.h"
#include "model/ImportProcess.h"
#include "model/ModelImporter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using FrameTiming::frameCpuMs;
using FrameTiming::showFrame;

struct ModelFile
{
    QString name;
    int triangles;
    int objects;
};

// The benchmarks' argument is an index into this list.
const std::vector<ModelFile> &modelFiles()
{
    static const std::vector<ModelFile> files = {
        {GeneratedModels::gridName(10000), 10000, 1},
        {GeneratedModels::gridName(100000), 100000, 1},
        {GeneratedModels::gridName(1000000), 1000000, 1},
        {GeneratedModels::cubesName(1), 12000, 1},
        {GeneratedModels::cubesName(10), 12000, 10},
        {GeneratedModels::cubesName(100), 12000, 100},
        {GeneratedModels::cubesName(1000), 12000, 1000},
    };
    return files;
}

QTemporaryDir *folder = nullptr;
Widget *viewer = nullptr;
// Read once in the process for the frame benchmarks, by file index.
std::map<int64_t, std::shared_ptr<const ModelData>> readModels;

const ModelFile &fileOf(const benchmark::State &state)
{
    return modelFiles()[std::size_t(state.range(0))];
}

QString pathOf(const benchmark::State &state)
{
    return folder->filePath(fileOf(state).name);
}

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

benchmark::Counter perIteration(double total)
{
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void describe(benchmark::State &state)
{
    state.SetLabel(fileOf(state).name.toStdString());
    state.counters["triangles"] = fileOf(state).triangles;
    state.counters["objects"] = fileOf(state).objects;
}

void BM_ImportInProcess(benchmark::State &state)
{
    const QString path = pathOf(state);
    double totalMs = 0;
    for (auto _ : state) {
        QString problem;
        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<ModelData> model = ModelImporter::read(path, &problem);
        totalMs += elapsedMs(start);
        if (!model) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
    }
    describe(state);
    state.counters["wall_ms"] = perIteration(totalMs);
}

std::unique_ptr<ModelData> importThroughChild(const QString &path, QString *error)
{
    ImportProcess process;
    process.setProgram(QStringLiteral(VIEWER_EXECUTABLE));
    return process.importNow(path, error);
}

void BM_ImportThroughProcess(benchmark::State &state)
{
    const QString path = pathOf(state);
    double totalMs = 0;
    for (auto _ : state) {
        QString error;
        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<ModelData> model = importThroughChild(path, &error);
        totalMs += elapsedMs(start);
        if (!model) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    describe(state);
    state.counters["wall_ms"] = perIteration(totalMs);
}

std::shared_ptr<const ModelData> readModel(const benchmark::State &state)
{
    auto &model = readModels[state.range(0)];
    if (!model) {
        QString problem;
        model = ModelImporter::read(pathOf(state), &problem);
    }
    return model;
}

// Shows the model and draws the frames that upload it, so that the frames
// measured after are steady ones.
bool showModel(const std::shared_ptr<const ModelData> &model, const QString &name)
{
    viewer->showModel(model, name);
    for (int frame = 0; frame < 2; ++frame)
        showFrame(viewer);
    return viewer->showsModel();
}

void BM_ModelFrame(benchmark::State &state)
{
    const std::shared_ptr<const ModelData> model = readModel(state);
    if (!model || !showModel(model, fileOf(state).name)) {
        state.SkipWithError("the model could not be read or shown");
        return;
    }
    const QPointF centre(viewer->width() / 2.0, viewer->height() / 2.0);
    double cpuMs = 0;
    double threadMs = 0;
    double wallMs = 0;
    double pickMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double threadStart = FrameTiming::threadCpuMs();
        cpuMs += frameCpuMs([] { showFrame(viewer); });
        threadMs += FrameTiming::threadCpuMs() - threadStart;
        wallMs += elapsedMs(start);
        pickMs += frameCpuMs([&centre] {
            viewer->pickAt(centre);
            showFrame(viewer);
        });
        // The click may have chosen another object; every plain frame
        // outlines the first.
        viewer->selectObjectAt(0);
    }
    describe(state);
    state.counters["cpu_ms"] = perIteration(cpuMs);
    state.counters["thread_cpu_ms"] = perIteration(threadMs);
    state.counters["wall_ms"] = perIteration(wallMs);
    state.counters["pick_cpu_ms"] = perIteration(pickMs);
}

// A field of /proc/self/status, in kB.
double statusKib(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1));
    return 0;
}

// From here on VmHWM counts from the memory in use now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One import through the child and one shown model per iteration, the
// built-in scene shown before each; the memory that the allocator still
// keeps from the model before is handed back first, so that the growth is
// this model's own.
void BM_ModelMemory(benchmark::State &state)
{
    double growthKib = 0;
    double peakKib = 0;
    for (auto _ : state) {
        viewer->showBuiltInScene();
        showFrame(viewer);
        malloc_trim(0);
        const double before = statusKib("VmRSS");
        resetPeak();
        QString error;
        std::shared_ptr<const ModelData> model = importThroughChild(pathOf(state), &error);
        if (!model || !showModel(model, fileOf(state).name)) {
            state.SkipWithError("the model could not be read or shown");
            return;
        }
        model.reset();
        growthKib += statusKib("VmRSS") - before;
        peakKib += statusKib("VmHWM") - before;
    }
    describe(state);
    state.counters["rss_growth_mib"] = perIteration(growthKib / 1024);
    state.counters["peak_growth_mib"] = perIteration(peakKib / 1024);
    state.counters["bytes_per_triangle"] =
        perIteration(growthKib * 1024 / double(fileOf(state).triangles));
}

void printRow(const std::string &metric, double value, double against, const char *target)
{
    std::printf("%-58s %10.2f %10.2f %7.2fx %8s\n", metric.c_str(), value, against, value / against,
                target);
}

std::string argOf(int index)
{
    return std::to_string(index);
}

std::string nameOf(int index)
{
    return modelFiles()[std::size_t(index)].name.toStdString();
}

// Each grid against the one ten times smaller: 10x is linear growth.
void printGrowth(const CollectingReporter &reporter, const char *function,
                 const std::string &counter, const std::string &what)
{
    for (int index = 1; index <= 2; ++index)
        printRow(what + " " + nameOf(index) + " vs " + nameOf(index - 1),
                 reporter.median(function, argOf(index), counter),
                 reporter.median(function, argOf(index - 1), counter), "10x");
}

// 10, 100 and 1,000 objects against one object of the same triangles.
void printObjects(const CollectingReporter &reporter, const char *function,
                  const std::string &counter, const std::string &what, const char *target)
{
    for (int index = 4; index <= 6; ++index)
        printRow(what + " " + nameOf(index) + " vs " + nameOf(3),
                 reporter.median(function, argOf(index), counter),
                 reporter.median(function, argOf(3), counter), target);
}

void printChildCost(const CollectingReporter &reporter)
{
    for (int index = 0; index < int(modelFiles().size()); ++index)
        printRow("import child vs in process, " + nameOf(index),
                 reporter.median("BM_ImportThroughProcess", argOf(index), "wall_ms"),
                 reporter.median("BM_ImportInProcess", argOf(index), "wall_ms"), "-");
}

void printPickCost(const CollectingReporter &reporter)
{
    for (int index = 0; index < int(modelFiles().size()); ++index)
        printRow("pick frame vs plain frame, " + nameOf(index),
                 reporter.median("BM_ModelFrame", argOf(index), "pick_cpu_ms"),
                 reporter.median("BM_ModelFrame", argOf(index), "cpu_ms"), "-");
}

void printRatios(const CollectingReporter &reporter)
{
    std::printf("\n%-58s %10s %10s %8s %8s\n", "median (ms, MiB)", "measured", "against", "ratio",
                "linear");
    printGrowth(reporter, "BM_ImportInProcess", "wall_ms", "import in process");
    printGrowth(reporter, "BM_ImportThroughProcess", "wall_ms", "import child");
    printGrowth(reporter, "BM_ModelFrame", "cpu_ms", "frame CPU");
    printGrowth(reporter, "BM_ModelMemory", "rss_growth_mib", "memory growth");
    printChildCost(reporter);
    printPickCost(reporter);
    printObjects(reporter, "BM_ImportInProcess", "wall_ms", "import in process", "-");
    printObjects(reporter, "BM_ModelFrame", "cpu_ms", "frame CPU", "~1x");
    printObjects(reporter, "BM_ModelFrame", "thread_cpu_ms", "frame CPU, drawing thread", "~1x");
    printObjects(reporter, "BM_ModelMemory", "rss_growth_mib", "memory growth", "-");
}

bool showViewer(Widget &widget)
{
    widget.resize(512, 512);
    widget.show();
    const bool exposed = QTest::qWaitForWindowExposed(&widget);
    QTest::qWait(50);
    return exposed;
}

} // namespace

BENCHMARK(BM_ImportInProcess)->DenseRange(0, 6)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportThroughProcess)->DenseRange(0, 6)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelFrame)->DenseRange(0, 6)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelMemory)
    ->DenseRange(0, 6)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTemporaryDir files;
    folder = &files;
    const QStringList unwritten = GeneratedModels::writeAll(QDir(files.path()));
    if (!files.isValid() || !unwritten.isEmpty()) {
        std::fprintf(stderr, "bench_model: cannot write the model files in %s\n",
                     qPrintable(files.path()));
        return 1;
    }
    Widget widget;
    widget.setFormat(Widget::requestedFormat());
    viewer = &widget;
    if (!showViewer(widget)) {
        std::fprintf(stderr, "bench_model: the window was not exposed\n");
        return 1;
    }

    std::vector<char *> arguments = withInterleavedRepetitions(argc, argv, 5);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter);
    readModels.clear();
    return 0;
}

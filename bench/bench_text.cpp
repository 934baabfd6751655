// The text subsystem's costs against baselines measured in the same run:
// building the three fonts (descriptor reading, buffers, atlas upload with
// mipmaps) against only reading the descriptor files' bytes, and a frame that
// draws the three labels against a frame that only clears. Frames end with
// glFinish so that llvmpipe's rendering is counted. Run under an X server.
#include "text/BitmapFont.h"
#include "text/FontDescriptor.h"
#include "text/TextLabel.h"

#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct FontFiles
{
    const char *name;
    int script;
};

const FontFiles fontFiles[] = {{"Candara", FontDescriptor::Latin},
                               {"CyrillicSans", FontDescriptor::Cyrillic},
                               {"fireflysung", FontDescriptor::Chinese}};

// Builds a resource path from a base name and a suffix: Candara with "fnt" gives
// ":/Assets/Fonts/Candara.fnt".
QString fontPath(const FontFiles &files, const char *suffix)
{
    return QStringLiteral(":/Assets/Fonts/%1.%2").arg(files.name, suffix);
}

// Both pointers refer to locals of main, which sets them before the benchmarks run and outlives
// every use.
QOpenGLShaderProgram *fontProgram = nullptr;
QOpenGLFramebufferObject *target = nullptr;

void finish()
{
    QOpenGLContext::currentContext()->functions()->glFinish();
}

// Leaves the target bound with the viewport covering it, so whatever is drawn next lands there.
// Needs a current context.
void clearTarget()
{
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    target->bind();
    gl->glViewport(0, 0, target->width(), target->height());
    gl->glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

void BM_ReadDescriptorBytes(benchmark::State &state)
{
    for (auto _ : state)
        for (const FontFiles &files : fontFiles) {
            QFile file(fontPath(files, "fnt"));
            file.open(QIODevice::ReadOnly);
            // Keeps the compiler from dropping a read whose result is otherwise unused.
            benchmark::DoNotOptimize(file.readAll());
        }
}

void BM_ReadDescriptors(benchmark::State &state)
{
    for (auto _ : state)
        for (const FontFiles &files : fontFiles)
            benchmark::DoNotOptimize(FontDescriptor::read(fontPath(files, "fnt"), files.script));
}

void BM_BuildFonts(benchmark::State &state)
{
    for (auto _ : state) {
        // Each font is a temporary destroyed at the end of its statement, so the measured time
        // includes destruction as well as building.
        for (const FontFiles &files : fontFiles)
            BitmapFont(fontProgram, fontPath(files, "fnt"), fontPath(files, "png"), files.script);
        // One wait per iteration, after all three fonts, charges the pending uploads to the
        // iteration that issued them.
        finish();
    }
}

void BM_ClearOnlyFrame(benchmark::State &state)
{
    for (auto _ : state) {
        clearTarget();
        finish();
    }
}

void BM_LabelsFrame(benchmark::State &state)
{
    // The fonts are built before the timed loop, so only drawing is measured. The labels take raw
    // pointers to them and are declared later, so they are destroyed first.
    std::unique_ptr<BitmapFont> fonts[3];
    for (int i = 0; i < 3; ++i)
        fonts[i] = std::make_unique<BitmapFont>(fontProgram, fontPath(fontFiles[i], "fnt"),
                                                fontPath(fontFiles[i], "png"), fontFiles[i].script);
    TextLabel labels[] = {{fonts[0].get(), QStringLiteral("Hello house!")},
                          {fonts[1].get(), QStringLiteral("Привет, дом!")},
                          {fonts[2].get(), QStringLiteral("你好回家！")}};
    // Stacks the labels at heights 2, 0 and -2.
    for (int i = 0; i < 3; ++i)
        labels[i].setPosition(QVector3D(-3.0f, 2.0f - 2.0f * i, 0.0f));
    // Projection times view. From 10 units away, a 45 degree field of view shows about 4.1 units
    // above and below the centre, so all three heights are in view; the aspect of 1 matches the
    // square target.
    QMatrix4x4 projView;
    projView.perspective(45.0f, 1.0f, 0.1f, 100.0f);
    projView.lookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});

    // The clear and the finish are the same as in BM_ClearOnlyFrame, so the labels account for the
    // difference between the two.
    for (auto _ : state) {
        clearTarget();
        for (TextLabel &label : labels)
            label.draw(projView);
        finish();
    }
}

// Prints each measurement as a multiple of its baseline after the usual table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Stores one time per benchmark name, leaving out aggregates such as means; with repetitions,
    // a later run overwrites an earlier one. The base class still prints its table.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints nothing when either benchmark did not run, for example because of a filter, or when
    // the baseline time is zero. Times of 300 and 100 give 3.00.
    void printRatio(const std::string &measured, const std::string &baseline) const
    {
        const auto m = times.find(measured);
        const auto b = times.find(baseline);
        if (m != times.end() && b != times.end() && b->second > 0)
            std::printf("%-20s = %8.2f x %s\n", measured.c_str(), m->second / b->second,
                        baseline.c_str());
    }

private:
    std::map<std::string, double> times;
};

} // namespace

// The stored times are in each benchmark's own unit, so both sides of a ratio must be registered
// with the same one.
BENCHMARK(BM_ReadDescriptorBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDescriptors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildFonts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelsFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QOffscreenSurface surface;
    surface.create();
    // Declared before the program and the framebuffer, so it is destroyed after them and they can
    // still release their OpenGL objects.
    QOpenGLContext context;
    // The shaders and the framebuffer below need a current context, and the benchmarks rely on it
    // staying current.
    if (!context.create() || !context.makeCurrent(&surface))
        return 1;
    QOpenGLShaderProgram program;
    program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/font.vert");
    program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/font.frag");
    if (!program.link())
        return 1;
    QOpenGLFramebufferObject framebuffer(512, 512);
    fontProgram = &program;
    target = &framebuffer;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions exactly, or the row is silently left out.
    reporter.printRatio("BM_ReadDescriptors", "BM_ReadDescriptorBytes");
    reporter.printRatio("BM_BuildFonts", "BM_ReadDescriptorBytes");
    reporter.printRatio("BM_LabelsFrame", "BM_ClearOnlyFrame");
    benchmark::Shutdown();
    return 0;
}

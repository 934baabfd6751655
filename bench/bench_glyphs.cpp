// What run-time distance-field text costs: shaping a line not seen before,
// making one glyph's field, uploading one, and a glyph new to the atlas,
// which does both; then a frame of 1,000 characters in 20 labels drawn from
// the run-time fields (one draw per atlas page and label) against the baked
// labels drawing the same characters (one draw per character), and the
// run-time labels' first frame, which shapes them and makes their fields.
// The glyph costs go through every glyph of the face in turn, so that each
// is new. The face is the one the baked Latin atlas was made from, so that
// nothing depends on what fonts are installed.
// Counters: microseconds per call; per frame, in milliseconds, the wall
// time, the process's CPU time (llvmpipe's threads too) and the drawing
// thread's alone, which the draw calls cost, each frame ending with glFinish. Repetitions run
// interleaved; the closing table gives medians. Run under an X server. Usage: bench_glyphs
// [FONT_FILE] [benchmark options]
#include "BenchmarkArguments.h"
#include "CollectingReporter.h"
#include "FrameTiming.h"
#include "text/BitmapFont.h"
#include "text/FontCollection.h"
#include "text/FontDescriptor.h"
#include "text/GlyphAtlas.h"
#include "text/GlyphFieldRenderer.h"
#include "text/ShapedLabel.h"
#include "text/TextLabel.h"
#include "text/TextShaper.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char defaultFont[] = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
constexpr int labelCount = 20;
constexpr int labelLength = 50;
constexpr int targetSize = 1024;
// Between two labels' tops, in world units: the baked font's line height.
constexpr float lineStep = 0.93f;

FontCollection *fonts = nullptr;
const FontFace *face = nullptr;
QOpenGLShaderProgram *fontProgram = nullptr;
QOpenGLFramebufferObject *target = nullptr;

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

int fail(const QString &message)
{
    QTextStream(stderr) << "bench_glyphs: " << message << '\n';
    return 1;
}

QOpenGLFunctions *gl()
{
    return QOpenGLContext::currentContext()->functions();
}

// Glyph 0 is the face's missing glyph; the others in turn, from 1 again
// once all have been asked for.
class GlyphCycle
{
public:
    explicit GlyphCycle(const FontFace &face) : count(quint32(face.ftFace()->num_glyphs)) {}
    quint32 next()
    {
        current = current + 1 < count ? current + 1 : 1;
        return current;
    }
    bool wrapped() const { return current + 1 >= count; }

private:
    quint32 count;
    quint32 current = 0;
};

// The 20 lines of 50 characters, printable ASCII that the baked Latin atlas
// holds, each a different stretch of the same text.
std::vector<QString> labelTexts()
{
    const QString text = QStringLiteral("Sphinx of black quartz, judge my vow! 0123456789 The "
                                        "five boxing wizards jump quickly; (Pack my box) ");
    std::vector<QString> lines;
    for (int i = 0; i < labelCount; ++i) {
        QString line;
        for (int c = 0; c < labelLength; ++c)
            line += text.at((i * 7 + c) % text.size());
        lines.push_back(line);
    }
    return lines;
}

QVector3D labelPosition(int index)
{
    return QVector3D(0.0f, -lineStep * float(index), 0.0f);
}

// The labels' block, left to right and top to bottom, fills the target.
QMatrix4x4 projectionFor(float width)
{
    QMatrix4x4 projection;
    projection.ortho(0.0f, width, -lineStep * labelCount, 0.0f, -1.0f, 1.0f);
    return projection;
}

void clearTarget()
{
    target->bind();
    gl()->glViewport(0, 0, targetSize, targetSize);
    gl()->glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    gl()->glClear(GL_COLOR_BUFFER_BIT);
}

// Runs `frame` once per iteration, ending each with glFinish, and sets the
// frame counters.
template <typename Frame> void timeFrames(benchmark::State &state, Frame frame)
{
    double wall = 0.0;
    double cpu = 0.0;
    double drawing = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = FrameTiming::processCpuMs();
        const double threadStart = FrameTiming::threadCpuMs();
        frame(state);
        gl()->glFinish();
        drawing += FrameTiming::threadCpuMs() - threadStart;
        cpu += FrameTiming::processCpuMs() - cpuStart;
        wall += microsecondsSince(start) / 1000.0;
    }
    state.counters["wall_ms"] = wall / double(state.iterations());
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    state.counters["thread_ms"] = drawing / double(state.iterations());
}

void BM_ShapeNewLine(benchmark::State &state)
{
    TextShaper shaper(*fonts);
    int serial = 0;
    double total = 0.0;
    for (auto _ : state) {
        const QString text = QStringLiteral("Object %1 of the scene, quite far away").arg(++serial);
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(shaper.shape(text));
        total += microsecondsSince(start);
    }
    state.counters["us"] = total / double(state.iterations());
}

void BM_MakeField(benchmark::State &state)
{
    GlyphCycle glyphs(*face);
    QString error;
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(GlyphFieldRenderer::render(*face, glyphs.next(), &error));
        total += microsecondsSince(start);
    }
    state.counters["us"] = total / double(state.iterations());
}

std::vector<QImage> someFields(int count)
{
    std::vector<QImage> fields;
    GlyphCycle glyphs(*face);
    QString error;
    do {
        const std::optional<GlyphField> field =
            GlyphFieldRenderer::render(*face, glyphs.next(), &error);
        if (field && !field->image.isNull())
            fields.push_back(field->image);
    } while (!glyphs.wrapped() && int(fields.size()) < count);
    return fields;
}

// Fields made beforehand, copied into a one-channel texture of the atlas's
// page size as the atlas copies them: rows without padding, one-byte
// alignment, glTexSubImage2D at the field's corner.
void BM_UploadField(benchmark::State &state)
{
    const std::vector<QImage> fields = someFields(64);
    QOpenGLTexture page(QOpenGLTexture::Target2D);
    page.setFormat(QOpenGLTexture::R8_UNorm);
    page.setSize(GlyphAtlas::pageSize, GlyphAtlas::pageSize);
    page.setMipLevels(1);
    page.allocateStorage(QOpenGLTexture::Red, QOpenGLTexture::UInt8);
    gl()->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::size_t next = 0;
    std::vector<uchar> rows;
    double total = 0.0;
    for (auto _ : state) {
        const QImage &image = fields[next++ % fields.size()];
        const Clock::time_point start = Clock::now();
        rows.resize(std::size_t(image.width()) * std::size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), image.width(),
                        rows.begin() + std::ptrdiff_t(y) * image.width());
        page.bind();
        gl()->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RED,
                              GL_UNSIGNED_BYTE, rows.data());
        total += microsecondsSince(start);
    }
    gl()->glFinish();
    gl()->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    page.destroy();
    state.counters["us"] = total / double(state.iterations());
}

// A fresh atlas once every glyph is in, outside the timing: each glyph asked
// for is new, and is made and uploaded.
void BM_NewGlyphInAtlas(benchmark::State &state)
{
    GlyphCycle glyphs(*face);
    auto atlas = std::make_unique<GlyphAtlas>();
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(atlas->glyph(*face, glyphs.next()));
        total += microsecondsSince(start);
        if (glyphs.wrapped()) {
            atlas->release();
            atlas = std::make_unique<GlyphAtlas>();
        }
    }
    gl()->glFinish();
    atlas->release();
    state.counters["us"] = total / double(state.iterations());
}

void BM_ClearOnlyFrame(benchmark::State &state)
{
    timeFrames(state, [](benchmark::State &) { clearTarget(); });
}

// How far the baked label's pen moves over `text`, as it draws it.
float bakedWidth(const BitmapFont &font, const QString &text)
{
    float pen = 0.0f;
    for (const QChar character : text)
        TextLabel::placeGlyph(QVector3D(), font.glyphs.value(QString(character)), pen);
    return pen;
}

void BM_BakedLabelsFrame(benchmark::State &state)
{
    BitmapFont font(fontProgram, ":/Assets/Fonts/Candara.fnt", ":/Assets/Fonts/Candara.png",
                    FontDescriptor::Latin);
    std::vector<TextLabel> labels;
    float width = 0.0f;
    for (const QString &text : labelTexts()) {
        labels.emplace_back(&font, text);
        labels.back().setPosition(labelPosition(int(labels.size()) - 1));
        width = std::max(width, bakedWidth(font, text));
    }
    const QMatrix4x4 projection = projectionFor(width);
    timeFrames(state, [&](benchmark::State &) {
        clearTarget();
        for (TextLabel &label : labels)
            label.draw(projection);
    });
}

struct ShapedLabels
{
    GlyphAtlas atlas;
    TextShaper shaper{*fonts};
    std::vector<std::unique_ptr<ShapedLabel>> labels;
    float width = 0.0f;

    ShapedLabels()
    {
        for (const QString &text : labelTexts()) {
            labels.push_back(std::make_unique<ShapedLabel>(fontProgram, &shaper, &atlas));
            labels.back()->setText(text);
            labels.back()->setPosition(labelPosition(int(labels.size()) - 1));
            width = std::max(width, labels.back()->width());
        }
    }
    ~ShapedLabels()
    {
        for (const std::unique_ptr<ShapedLabel> &label : labels)
            label->release();
        atlas.release();
    }
    void draw(const QMatrix4x4 &projection)
    {
        atlas.beginUse();
        for (const std::unique_ptr<ShapedLabel> &label : labels)
            label->draw(projection);
    }
};

// The steady frame: the fields were made and the quads built by a frame
// drawn before the timing.
void BM_ShapedLabelsFrame(benchmark::State &state)
{
    ShapedLabels labels;
    const QMatrix4x4 projection = projectionFor(labels.width);
    clearTarget();
    labels.draw(projection);
    timeFrames(state, [&](benchmark::State &) {
        clearTarget();
        labels.draw(projection);
    });
}

// New labels on a new atlas each frame: shaping, every field and the quads,
// then the draw; making and deleting the labels is left out.
void BM_ShapedLabelsFirstFrame(benchmark::State &state)
{
    std::unique_ptr<ShapedLabels> labels;
    timeFrames(state, [&](benchmark::State &running) {
        running.PauseTiming();
        labels.reset();
        labels = std::make_unique<ShapedLabels>();
        running.ResumeTiming();
        clearTarget();
        labels->draw(projectionFor(labels->width));
    });
}

} // namespace

BENCHMARK(BM_ShapeNewLine);
BENCHMARK(BM_MakeField);
BENCHMARK(BM_UploadField);
BENCHMARK(BM_NewGlyphInAtlas);
BENCHMARK(BM_ClearOnlyFrame);
BENCHMARK(BM_BakedLabelsFrame);
BENCHMARK(BM_ShapedLabelsFrame);
BENCHMARK(BM_ShapedLabelsFirstFrame);

namespace {

void printCost(const CollectingReporter &reporter, const char *what, const char *benchmark)
{
    const double us = reporter.median(benchmark, "", "us");
    if (us >= 1000.0)
        std::printf("| %s | %.2f ms |\n", what, us / 1000.0);
    else
        std::printf("| %s | %.2f µs |\n", what, us);
}

void printFrame(const CollectingReporter &reporter, const char *what, const char *benchmark)
{
    std::printf("| %s", what);
    for (const char *counter : {"wall_ms", "cpu_ms", "thread_ms"}) {
        const double baked = reporter.median("BM_BakedLabelsFrame", "", counter);
        const double measured = reporter.median(benchmark, "", counter);
        std::printf(" | %.2f ms (%.2f×)", measured, baked > 0 ? measured / baked : 0.0);
    }
    std::printf(" |\n");
}

void printTables(const CollectingReporter &reporter)
{
    std::printf("\n| one call (median) | time |\n|---|---|\n");
    printCost(reporter, "shape a new 40-character line", "BM_ShapeNewLine");
    printCost(reporter, "make one glyph's field", "BM_MakeField");
    printCost(reporter, "upload one field", "BM_UploadField");
    printCost(reporter, "a glyph new to the atlas (field made and uploaded)", "BM_NewGlyphInAtlas");
    std::printf("\n| frame of 1,000 characters (median; × the baked labels') | wall | process "
                "CPU | drawing thread's CPU |\n|---|---|---|---|\n");
    printFrame(reporter, "clear only", "BM_ClearOnlyFrame");
    printFrame(reporter, "baked labels, one draw per character", "BM_BakedLabelsFrame");
    printFrame(reporter, "run-time labels, one draw per page and label", "BM_ShapedLabelsFrame");
    printFrame(reporter, "run-time labels' first frame (shaped, fields made)",
               "BM_ShapedLabelsFirstFrame");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    std::vector<char *> arguments = withInterleavedRepetitions(argc, argv, 5);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (count > 2)
        return fail("usage: bench_glyphs [FONT_FILE] [benchmark options]");
    const QString fontPath = QString::fromLocal8Bit(count == 2 ? arguments[1] : defaultFont);
    FontCollection collection(QStringList{fontPath});
    face = collection.primary();
    if (!face)
        return fail(fontPath + ": no face that FreeType reads");
    fonts = &collection;

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return fail("no OpenGL context");
    QOpenGLShaderProgram program;
    BitmapFont::bindAttributeLocations(program);
    program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/font.vert");
    program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/font.frag");
    if (!program.link())
        return fail("the font program does not link");
    QOpenGLFramebufferObject framebuffer(targetSize, targetSize);
    fontProgram = &program;
    target = &framebuffer;
    // The labels blend as the frame blends them.
    gl()->glEnable(GL_BLEND);
    gl()->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTables(reporter);
    benchmark::Shutdown();
    return 0;
}

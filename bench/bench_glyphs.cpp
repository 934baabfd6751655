// What run-time distance-field text costs: shaping a string not seen
// before, making one glyph's field, uploading one, and a glyph new to the
// atlas, which does both. The
// glyphs are every glyph of the measured face in turn, so that each is new
// and the field and the atlas see the same ones. The face is the one the
// baked Latin atlas was made from, so that neither depends on what fonts
// are installed. Run under an X server.
// Usage: bench_glyphs [FONT_FILE] [benchmark options]
#include "text/FontCollection.h"
#include "text/GlyphAtlas.h"
#include "text/GlyphFieldRenderer.h"
#include "text/TextShaper.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const char defaultFont[] = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

FontCollection *fonts = nullptr;
const FontFace *face = nullptr;

int fail(const QString &message)
{
    QTextStream(stderr) << "bench_glyphs: " << message << '\n';
    return 1;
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

// A line of 40 characters unlike every line before it, as a label of a
// new object would be.
void BM_ShapeNewString(benchmark::State &state)
{
    TextShaper shaper(*fonts);
    int serial = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("Object %1 of the scene, quite far away").arg(++serial);
        benchmark::DoNotOptimize(shaper.shape(text));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MakeField(benchmark::State &state)
{
    GlyphCycle glyphs(*face);
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(GlyphFieldRenderer::render(*face, glyphs.next(), &error));
}

// The fields made beforehand, copied into a one-channel texture of the
// atlas's page size as the atlas copies them: rows without padding, one-byte
// alignment, glTexSubImage2D at the field's corner.
void BM_UploadField(benchmark::State &state)
{
    std::vector<QImage> fields;
    GlyphCycle glyphs(*face);
    QString error;
    do {
        const std::optional<GlyphField> field =
            GlyphFieldRenderer::render(*face, glyphs.next(), &error);
        if (field && !field->image.isNull())
            fields.push_back(field->image);
    } while (!glyphs.wrapped() && fields.size() < 64);
    QOpenGLTexture page(QOpenGLTexture::Target2D);
    page.setFormat(QOpenGLTexture::R8_UNorm);
    page.setSize(GlyphAtlas::pageSize, GlyphAtlas::pageSize);
    page.setMipLevels(1);
    page.allocateStorage(QOpenGLTexture::Red, QOpenGLTexture::UInt8);
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::size_t next = 0;
    std::vector<uchar> rows;
    for (auto _ : state) {
        const QImage &image = fields[next++ % fields.size()];
        rows.resize(std::size_t(image.width()) * std::size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), image.width(),
                        rows.begin() + std::ptrdiff_t(y) * image.width());
        page.bind();
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RED,
                            GL_UNSIGNED_BYTE, rows.data());
    }
    gl->glFinish();
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    page.destroy();
}

// A fresh atlas once every glyph is in, outside the timing: each glyph asked
// for is new, and is made and uploaded.
void BM_NewGlyphInAtlas(benchmark::State &state)
{
    GlyphCycle glyphs(*face);
    auto atlas = std::make_unique<GlyphAtlas>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas->glyph(*face, glyphs.next()));
        if (glyphs.wrapped()) {
            state.PauseTiming();
            atlas->release();
            atlas = std::make_unique<GlyphAtlas>();
            state.ResumeTiming();
        }
    }
    QOpenGLContext::currentContext()->functions()->glFinish();
    atlas->release();
}

} // namespace

BENCHMARK(BM_ShapeNewString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewGlyphInAtlas)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 2)
        return fail("usage: bench_glyphs [FONT_FILE] [benchmark options]");
    const QString fontPath = QString::fromLocal8Bit(argc == 2 ? argv[1] : defaultFont);
    FontCollection collection(QStringList{fontPath});
    face = collection.primary();
    if (!face || !GlyphFieldRenderer::configure(collection.library()))
        return fail(fontPath + ": no face with FreeType's distance-field renderers");
    fonts = &collection;

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return fail("no OpenGL context");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

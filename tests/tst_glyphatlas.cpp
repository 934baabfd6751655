/*
 * Runs the glyph atlas against a real GL context and checks where it puts fields, what texels land
 * there, what the font program makes of them and when a page is emptied. A test asks a local atlas
 * for entries, turns their texture coordinates back into texel rectangles, reads those texels from
 * the page and compares them with the field GlyphFieldRenderer makes directly. The context, the
 * linked program and a FreeType library opened on first need are shared between tests. The context
 * must be current before any helper touches GL, and an atlas is released at the end of its test
 * while it still is.
 */
#include "Colours.h"
#include "FontGlFixture.h"
#include "TestFonts.h"
#include "text/BitmapFont.h"
#include "text/GlyphAtlas.h"
#include "text/GlyphFieldRenderer.h"

#include <QFile>
#include <QOpenGLBuffer>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QtTest>
#include <map>
#include <memory>
#include <vector>

using Special = GlyphAtlas::Special;
// Lets the enum be a column type in the data tables and be read back by QFETCH.
Q_DECLARE_METATYPE(GlyphAtlas::Special)

namespace {

// Needs a current context: with none, currentContext() is null. initTestCase() makes it current
// for the tests that follow.
QOpenGLFunctions *gl()
{
    return QOpenGLContext::currentContext()->functions();
}

// Reading the error also clears it, so a check covers the GL calls made since the one before.
GLenum glError()
{
    return gl()->glGetError();
}

// Finds a page's texture name by binding the page and asking GL what is now bound. The page stays
// bound to the active unit afterwards.
GLuint pageTexture(GlyphAtlas &atlas, int page)
{
    atlas.bindPage(page);
    GLint texture = 0;
    gl()->glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return GLuint(texture);
}

// A rectangle of a page's texels, top row first as uploaded, read through a
// framebuffer: glGetTexImage is not in every profile the tests run in.
QImage pageTexels(GlyphAtlas &atlas, int page, const QRect &rectangle)
{
    QOpenGLFunctions *f = gl();
    GLuint framebuffer = 0;
    f->glGenFramebuffers(1, &framebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // With the page as the colour buffer, row 0 of the read is the first row uploaded, so the
    // texels come out top row first without a flip.
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                              pageTexture(atlas, page), 0);
    QImage texels(rectangle.size(), QImage::Format_Grayscale8);
    std::vector<uchar> rows(std::size_t(rectangle.width()) * std::size_t(rectangle.height()));
    // If the framebuffer is incomplete nothing is read, and the rows keep the zeros the vector was
    // made with.
    if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Rows are packed without gaps to match the vector. At GL's default alignment of 4, a row
        // 45 bytes wide would take 48 and the read would run past the end.
        f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        f->glReadPixels(rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height(), GL_RED,
                        GL_UNSIGNED_BYTE, rows.data());
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    // The context's own default framebuffer is not 0 on every platform, so its name is asked for.
    f->glBindFramebuffer(GL_FRAMEBUFFER,
                         QOpenGLContext::currentContext()->defaultFramebufferObject());
    f->glDeleteFramebuffers(1, &framebuffer);
    // QImage pads its scan lines to four bytes while the vector has no padding, so the copy goes
    // row by row.
    for (int y = 0; y < texels.height(); ++y)
        std::copy_n(rows.begin() + std::ptrdiff_t(y) * rectangle.width(), rectangle.width(),
                    texels.scanLine(y));
    return texels;
}

// Undoes the scaling to 0..1: an x of 0.0625 on a page of 1024 texels is texel 64. toRect() rounds
// to the nearest integer, which absorbs the floating point error.
QRect texelRectangle(const GlyphAtlas::Entry &entry)
{
    const QRectF texels(entry.texCoords.x() * GlyphAtlas::pageSize,
                        entry.texCoords.y() * GlyphAtlas::pageSize,
                        entry.texCoords.width() * GlyphAtlas::pageSize,
                        entry.texCoords.height() * GlyphAtlas::pageSize);
    return texels.toRect();
}

using testfonts::dejaVu;
// The size of one page: 1024 x 1024 texels of one byte. The cap and the memory checks below count
// in it.
constexpr std::size_t mebibyte = std::size_t(1) << 20;

// A glyph with ink and the height of its field's ink in pixels, from its
// outline's box at the fields' size.
struct SizedGlyph
{
    // The glyph's index in the face, not a character code.
    quint32 index;
    int height;
};

// The face's glyphs that have ink, shortest first.
std::vector<SizedGlyph> glyphsByHeight(const FontFace &face)
{
    std::vector<SizedGlyph> glyphs;
    const FT_Face ftFace = face.ftFace();
    // Starts at 1, past the glyph for missing characters. glyphsArePackedApartOnPages() relies on
    // it, since there 0 means that no glyph was found.
    for (FT_Long glyph = 1; glyph < ftFace->num_glyphs; ++glyph) {
        // FreeType returns nonzero on failure. A glyph without outline points, such as a space,
        // has no ink to place and is passed over too.
        if (FT_Load_Glyph(ftFace, FT_UInt(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
            ftFace->glyph->outline.n_points == 0)
            continue;
        const FT_Glyph_Metrics &metrics = ftFace->glyph->metrics;
        // Metrics are in 64ths of a pixel, and the box is rounded outwards to whole pixels. A
        // bearing of 2700 and a height of 2750 give a top of ceil(42.2) = 43 and a bottom of
        // floor(-0.8) = -1, so 44 pixels.
        const auto top = int(std::ceil(metrics.horiBearingY / 64.0));
        const auto bottom = int(std::floor((metrics.horiBearingY - metrics.height) / 64.0));
        glyphs.push_back(SizedGlyph{quint32(glyph), top - bottom});
    }
    // A stable sort keeps glyphs of equal height in index order, so the packing order is the same
    // in each run.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const SizedGlyph &a, const SizedGlyph &b) { return a.height < b.height; });
    return glyphs;
}

// The expected field, taken straight from the renderer without passing through an atlas.
GlyphField fieldOf(Special which)
{
    return which == Special::Placeholder ? GlyphFieldRenderer::placeholder()
                                         : GlyphFieldRenderer::caret();
}

} // namespace

class GlyphAtlasTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void specialsArePlacedOnceApart();
    void texelsAreTheField_data();
    void texelsAreTheField();
    void fontProgramReadsThePageAsAlphaAndGrey_data();
    void fontProgramReadsThePageAsAlphaAndGrey();
    void releaseDeletesThePagesAndStartsAGeneration();
    void glyphsArePackedApartOnPages();
    void glyphThatFailsIsThePlaceholder();
    void pastTheCapTheLeastRecentlyUsedPageIsEmptied();

private:
    std::unique_ptr<FontFace> openFace(const QString &path);
    void compareTexels(GlyphAtlas &atlas, const FontFace &face, quint32 glyph);
    QImage drawEntry(GlyphAtlas &atlas, const GlyphAtlas::Entry &entry, bool showField);

    // Declared before the program, so it is destroyed after it: the program's GL objects go while
    // the fixture still exists.
    FontGlFixture fixture;
    QOpenGLShaderProgram program;
    // Null until openFace() first needs it, so the tests of the special fields run without it.
    FT_Library library = nullptr;
};

void GlyphAtlasTest::initTestCase()
{
    QVERIFY(fixture.makeCurrent());
    program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/font.vert");
    program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/font.frag");
    // Attribute locations take effect at linking, so they are bound first. drawEntry() relies on
    // them: 0 for positions, 1 for texture coordinates.
    BitmapFont::bindAttributeLocations(program);
    QVERIFY(program.link());
}

void GlyphAtlasTest::cleanupTestCase()
{
    // Catches an error raised by the last test after its own check, such as in its release().
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    // Set only if a test opened a font. The faces are locals of their tests and are gone by now,
    // as they must be before their library.
    if (library)
        FT_Done_FreeType(library);
}

void GlyphAtlasTest::specialsArePlacedOnceApart()
{
    GlyphAtlas atlas;
    const GlyphAtlas::Entry box = atlas.special(Special::Placeholder);
    const GlyphAtlas::Entry caret = atlas.special(Special::Caret);
    const GlyphAtlas::Entry boxAgain = atlas.special(Special::Placeholder);
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));

    QCOMPARE(atlas.pageCount(), 1);
    // One byte per texel, so a single page accounts for the whole figure.
    QCOMPARE(atlas.memoryUsed(), std::size_t(GlyphAtlas::pageSize) * GlyphAtlas::pageSize);
    QCOMPARE(boxAgain.texCoords, box.texCoords);
    QCOMPARE(box.page, 0);
    QCOMPARE(caret.page, 0);
    const QRectF page(0, 0, 1, 1);
    QVERIFY(page.contains(box.texCoords) && page.contains(caret.texCoords));
    // A texel's gap between them, for linear filtering.
    const QRect boxTexels = texelRectangle(box).adjusted(-1, -1, 1, 1);
    // The box was grown by one texel on each side. If it ends at column 44 it now reaches 45, so a
    // caret starting at 45 fails and one starting at 46 passes.
    QVERIFY2(!boxTexels.intersects(texelRectangle(caret)), "the fields touch");
    const GlyphField field = GlyphFieldRenderer::placeholder();
    QCOMPARE(box.left, field.left);
    QCOMPARE(box.top, field.top);
    QCOMPARE(box.width, field.width);
    QCOMPARE(box.height, field.height);
    atlas.release();
}

void GlyphAtlasTest::texelsAreTheField_data()
{
    QTest::addColumn<Special>("which");
    QTest::newRow("placeholder") << Special::Placeholder;
    QTest::newRow("caret") << Special::Caret;
}

// The field's texels as they are in its image, and the texels round them
// far outside.
void GlyphAtlasTest::texelsAreTheField()
{
    QFETCH(Special, which);
    GlyphAtlas atlas;
    // Placed first so that the caret's row is read with a neighbour on the page. In the
    // placeholder's row the next call returns this same entry.
    atlas.special(Special::Placeholder);
    const GlyphAtlas::Entry entry = atlas.special(which);
    const QImage field = fieldOf(which).image;
    QCOMPARE(texelRectangle(entry).size(), field.size());

    // The ring is one texel wide and is clipped to the page, since a field may lie against the
    // page's edge.
    const QRect ring = texelRectangle(entry).adjusted(-1, -1, 1, 1) & QRect(0, 0, 1024, 1024);
    const QImage texels = pageTexels(atlas, entry.page, ring);
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    // Where the field starts within the ring: 1 on an axis with a texel before it, 0 where the
    // page's edge cut that texel off.
    const QPoint origin = texelRectangle(entry).topLeft() - ring.topLeft();
    QCOMPARE(texels.copy(QRect(origin, field.size())), field);
    // Texels beside the field must be 0, as linear filtering at the field's border blends them in.
    for (int y = 0; y < texels.height(); ++y)
        for (int x = 0; x < texels.width(); ++x)
            if (!QRect(origin, field.size()).contains(x, y))
                QVERIFY2(qGray(texels.pixel(x, y)) == 0,
                         qPrintable(QString("texel %1,%2 beside the field").arg(x).arg(y)));
    atlas.release();
}

// The field drawn at a pixel per texel through the font program, texel
// centres on pixel centres.
QImage GlyphAtlasTest::drawEntry(GlyphAtlas &atlas, const GlyphAtlas::Entry &entry, bool showField)
{
    // The target has the field's own size and the quad fills it, which is what gives one pixel per
    // texel.
    const QSize size = texelRectangle(entry).size();
    QOpenGLFramebufferObject target(size);
    target.bind();
    QOpenGLFunctions *f = gl();
    f->glViewport(0, 0, size.width(), size.height());
    f->glClearColor(0, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT);

    const QRectF t = entry.texCoords;
    const float positions[] = {-1, 1, 0, -1, -1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    // The field's top goes with y = 1, the upper edge of the target. toImage() returns the upper
    // row first, so pixel x, y of the result is texel x, y of the field.
    const float texCoords[] = {float(t.left()),   float(t.top()),   float(t.left()),
                               float(t.bottom()), float(t.right()), float(t.bottom()),
                               float(t.left()),   float(t.top()),   float(t.right()),
                               float(t.bottom()), float(t.right()), float(t.top())};
    QOpenGLBuffer positionBuffer, texCoordBuffer;
    positionBuffer.create();
    positionBuffer.bind();
    positionBuffer.allocate(positions, sizeof positions);
    texCoordBuffer.create();
    texCoordBuffer.bind();
    texCoordBuffer.allocate(texCoords, sizeof texCoords);
    program.bind();
    program.setUniformValue("uMvpMatrix", QMatrix4x4());
    program.setUniformValue("uShowDistanceField", showField);
    positionBuffer.bind();
    program.setAttributeBuffer(0, GL_FLOAT, 0, 3);
    program.enableAttributeArray(0);
    texCoordBuffer.bind();
    program.setAttributeBuffer(1, GL_FLOAT, 0, 2);
    program.enableAttributeArray(1);
    // Making the framebuffer bound its own texture.
    atlas.bindPage(entry.page);
    f->glDrawArrays(GL_TRIANGLES, 0, 6);
    // Uniforms stay with the program between draws, so the field view is switched off again for
    // the next user.
    program.setUniformValue("uShowDistanceField", false);
    positionBuffer.destroy();
    texCoordBuffer.destroy();
    // Dropping alpha leaves the colour alone to be compared. The target is read before it is
    // released.
    const QImage image = target.toImage().convertToFormat(QImage::Format_RGB32);
    target.release();
    return image;
}

void GlyphAtlasTest::fontProgramReadsThePageAsAlphaAndGrey_data()
{
    texelsAreTheField_data();
}

// The field view shows the field in every channel; the glyph view is solid
// orange inside the outline, 128, and nothing beyond the tenth of the field
// outside it over which font.frag fades the ink.
void GlyphAtlasTest::fontProgramReadsThePageAsAlphaAndGrey()
{
    QFETCH(Special, which);
    GlyphAtlas atlas;
    const GlyphAtlas::Entry entry = atlas.special(which);
    const QImage field = fieldOf(which).image;
    const QImage grey = drawEntry(atlas, entry, true);
    const QImage ink = drawEntry(atlas, entry, false);
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));

    int inked = 0;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) {
            const int value = qGray(field.pixel(x, y));
            const QRgb shown = grey.pixel(x, y);
            const QString where = QString("pixel %1,%2 of field %3").arg(x).arg(y).arg(value);
            // One step of tolerance covers rounding from byte to float and back. Green and blue
            // must equal red exactly, since they come from the same value.
            QVERIFY2(qAbs(qRed(shown) - value) <= 1 && qGreen(shown) == qRed(shown) &&
                         qBlue(shown) == qRed(shown),
                     qPrintable(where + " shows " + QColor(shown).name()));
            const QRgb drawn = ink.pixel(x, y);
            // A tenth of the field is 25.5 steps, so the fade ends near 128 - 25.5 = 102.5. Values
            // from 100 to 127 may be partly inked and are not checked; below 100 the pixel must be
            // black.
            if (value >= 128) {
                QVERIFY2(isSolidOrange(drawn),
                         qPrintable(where + " draws " + QColor(drawn).name()));
                ++inked;
            } else if (value < 100) {
                QVERIFY2(isBlack(drawn), qPrintable(where + " draws " + QColor(drawn).name()));
            }
        }
    // Guards against a field with hardly any inside, for which the loop would pass while proving
    // little.
    QVERIFY2(inked > 50, qPrintable(QString::number(inked)));
    atlas.release();
}

void GlyphAtlasTest::releaseDeletesThePagesAndStartsAGeneration()
{
    GlyphAtlas atlas;
    atlas.special(Special::Caret);
    // The name is kept from before the release, when the page can still be bound and asked for it.
    const GLuint texture = pageTexture(atlas, 0);
    const quint64 generation = atlas.generation();
    // GL counts a name as a texture once it has been bound, which pageTexture() has done.
    QVERIFY(gl()->glIsTexture(texture));
    atlas.release();
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    QVERIFY(!gl()->glIsTexture(texture));
    QCOMPARE(atlas.pageCount(), 0);
    QCOMPARE(atlas.memoryUsed(), std::size_t(0));
    // A higher generation tells a holder of older entries that their places no longer stand.
    QVERIFY(atlas.generation() > generation);
    // Asked again, the caret is made again.
    const GlyphAtlas::Entry again = atlas.special(Special::Caret);
    QCOMPARE(again.page, 0);
    QCOMPARE(pageTexels(atlas, 0, texelRectangle(again)), GlyphFieldRenderer::caret().image);
    atlas.release();
}

std::unique_ptr<FontFace> GlyphAtlasTest::openFace(const QString &path)
{
    // The library is made on the first call and shared by later ones. It is configured before any
    // face is opened from it, and cleanupTestCase() frees it. On failure the result is null, which
    // callers check.
    if (!library) {
        if (FT_Init_FreeType(&library))
            return nullptr;
        GlyphFieldRenderer::configure(library);
    }
    QString error;
    std::unique_ptr<FontFace> face = FontFace::open(library, path, 0, 7, &error);
    if (!face)
        qWarning().noquote() << error;
    return face;
}

// The glyph's texels on its page are its field, as the renderer makes it.
void GlyphAtlasTest::compareTexels(GlyphAtlas &atlas, const FontFace &face, quint32 glyph)
{
    // Asking for the entry places the glyph if it has no place yet, and counts as a use of its
    // page. The field is then rendered a second time, apart from the atlas, as the reference.
    const GlyphAtlas::Entry entry = atlas.glyph(face, glyph);
    QString error;
    const std::optional<GlyphField> field = GlyphFieldRenderer::render(face, glyph, &error);
    QVERIFY2(field, qPrintable(error));
    QCOMPARE(entry.left, field->left);
    QCOMPARE(entry.top, field->top);
    QCOMPARE(pageTexels(atlas, entry.page, texelRectangle(entry)), field->image);
}

void GlyphAtlasTest::glyphsArePackedApartOnPages()
{
    SKIP_WITHOUT_FONTS(dejaVu);
    const std::unique_ptr<FontFace> face = openFace(dejaVu);
    QVERIFY(face);
    GlyphAtlas atlas;
    // Opens one layout: the glyphs asked for until the next beginUse() belong to it.
    atlas.beginUse();
    // The tallest glyphs fill a page soonest.
    const std::vector<SizedGlyph> glyphs = glyphsByHeight(*face);
    std::vector<quint32> onFirstPage;
    quint32 onSecondPage = 0;
    // Walks from the tallest glyph down and stops at the first that does not land on page 0, so
    // that one glyph is what opened the second page.
    for (auto glyph = glyphs.rbegin(); glyph != glyphs.rend() && !onSecondPage; ++glyph) {
        const GlyphAtlas::Entry entry = atlas.glyph(*face, glyph->index);
        if (entry.page == 0)
            onFirstPage.push_back(glyph->index);
        else
            onSecondPage = glyph->index;
    }
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    QCOMPARE(atlas.pageCount(), 2);
    QCOMPARE(atlas.memoryUsed(), 2 * mebibyte);
    // Enough fields for the pairwise check below to mean something.
    QVERIFY2(onFirstPage.size() > 100, qPrintable(QString::number(onFirstPage.size())));

    // No two fields of a page share a texel or touch.
    std::vector<QRect> rectangles;
    // Asks again for glyphs already placed, so these rectangles are their standing places and
    // nothing new is packed.
    for (quint32 glyph : onFirstPage)
        rectangles.push_back(texelRectangle(atlas.glyph(*face, glyph)));
    const QRect page(0, 0, GlyphAtlas::pageSize, GlyphAtlas::pageSize);
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        QVERIFY(page.contains(rectangles[i]));
        // Each pair is compared once. Growing one of the two is enough, as a gap is the same from
        // either side.
        for (std::size_t j = i + 1; j < rectangles.size(); ++j)
            QVERIFY2(
                !rectangles[i].adjusted(-1, -1, 1, 1).intersects(rectangles[j]),
                qPrintable(QString("glyphs %1 and %2").arg(onFirstPage[i]).arg(onFirstPage[j])));
    }
    // The page is full: its fields cover most of it.
    int area = 0;
    for (const QRect &rectangle : rectangles)
        area += rectangle.width() * rectangle.height();
    // Three quarters of 1024 x 1024 is 786432 texels. The padding inside the fields counts as
    // covered, the gaps between them do not.
    QVERIFY2(area > page.width() * page.height() * 3 / 4, qPrintable(QString::number(area)));
    // Placed once: asked again, a glyph keeps its place.
    QCOMPARE(texelRectangle(atlas.glyph(*face, onFirstPage.front())), rectangles.front());
    // The first and last glyphs placed on page 0 and the one that went over to page 1, so both
    // pages are compared with fresh renders.
    compareTexels(atlas, *face, onFirstPage.front());
    compareTexels(atlas, *face, onFirstPage.back());
    compareTexels(atlas, *face, onSecondPage);
    atlas.release();
}

void GlyphAtlasTest::glyphThatFailsIsThePlaceholder()
{
    SKIP_WITHOUT_FONTS(dejaVu);
    const std::unique_ptr<FontFace> face = openFace(dejaVu);
    QVERIFY(face);
    GlyphAtlas atlas;
    // Valid indices end at num_glyphs - 1, so this one lies well outside the face.
    const auto beyond = quint32(face->ftFace()->num_glyphs) + 10;
    // Must be set before the call that warns. It swallows one matching message, and the test fails
    // if none comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Glyph \\d+ of .*DejaVuSans.ttf shows as a box: .+"));
    const GlyphAtlas::Entry failed = atlas.glyph(*face, beyond);
    // Asked for after the failed glyph, so the failure itself had to place the placeholder, and
    // this must find it in the same place.
    const GlyphAtlas::Entry box = atlas.special(Special::Placeholder);
    QCOMPARE(failed.page, box.page);
    QCOMPARE(failed.texCoords, box.texCoords);
    QCOMPARE(failed.top, box.top);
    // Tried once: no second warning.
    atlas.glyph(*face, beyond);
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    atlas.release();
}

// Layouts with a cap of two pages. The first needs three pages and gets
// them, since it draws from all. Then one uses the first page and the next
// the third, filling it with glyphs taller than any before, which fit on no
// shelf of the others: the second page, the least recently used and not in
// use, is emptied for them. Its glyphs asked for again are made again.
void GlyphAtlasTest::pastTheCapTheLeastRecentlyUsedPageIsEmptied()
{
    SKIP_WITHOUT_FONTS(dejaVu);
    const std::unique_ptr<FontFace> face = openFace(dejaVu);
    QVERIFY(face);
    std::vector<SizedGlyph> glyphs = glyphsByHeight(*face);
    // The tallest few hundred, shortest of them first, for the last layout;
    // the rest, tallest first, fill the three pages.
    const std::size_t tallCount = 300;
    // 300 glyphs are set aside as the tall ones, and more than twice as many must remain to fill
    // three pages.
    QVERIFY(glyphs.size() > 3 * tallCount);
    // Copied out before the erase below removes them from the list. The order stays ascending, so
    // front() is the shortest of the tall.
    const std::vector<SizedGlyph> tall(glyphs.end() - tallCount, glyphs.end());
    glyphs.erase(glyphs.end() - tallCount, glyphs.end());
    // Keeps the two groups at least two pixels apart. If the shortest tall glyph is 60 high, those
    // of 59 and 60 left in the list are dropped and 58 stays, so no shelf of the first layout can
    // take a tall one.
    const int shorter = tall.front().height - 2;
    glyphs.erase(std::remove_if(glyphs.begin(), glyphs.end(),
                                [&](const SizedGlyph &glyph) { return glyph.height > shorter; }),
                 glyphs.end());
    GlyphAtlas atlas(2 * mebibyte);

    atlas.beginUse();
    std::map<int, std::vector<quint32>> firstLayout;
    // Ends as soon as a third page exists, so page 2 holds just the glyph that opened it and has
    // room for the tall ones.
    for (auto glyph = glyphs.rbegin(); glyph != glyphs.rend() && atlas.pageCount() < 3; ++glyph)
        firstLayout[atlas.glyph(*face, glyph->index).page].push_back(glyph->index);
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    QCOMPARE(atlas.pageCount(), 3);
    // Still 0: three pages exceed the cap of two, but this layout uses them all, so none was
    // emptied.
    QCOMPARE(atlas.generation(), quint64(0));
    const quint32 onFirst = firstLayout[0].front();
    const quint32 onSecond = firstLayout[1].front();
    const quint32 onThird = firstLayout[2].front();
    // Remembered to show later that emptying one page leaves the places on the others alone.
    const QRectF firstPlace = atlas.glyph(*face, onFirst).texCoords;
    const QRectF thirdPlace = atlas.glyph(*face, onThird).texCoords;

    // Two short layouts set the order of use: page 0 in the second, page 2 in the third. Page 1
    // was last used in the first layout and is now the oldest.
    atlas.beginUse();
    atlas.glyph(*face, onFirst);
    atlas.beginUse();
    atlas.glyph(*face, onThird);
    int lastPage = -1;
    // Adds tall glyphs to the third layout until the generation moves, which marks the emptying of
    // a page.
    for (auto glyph = tall.begin(); glyph != tall.end() && atlas.generation() == 0; ++glyph) {
        // Looks at the glyph before this one: while the generation was still 0, each had to land
        // on page 2. The glyph that moves it ends the loop and is checked after it.
        if (lastPage >= 0)
            QCOMPARE(lastPage, 2);
        lastPage = atlas.glyph(*face, glyph->index).page;
    }
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    QCOMPARE(atlas.generation(), quint64(1));
    // The glyph that no longer fitted on page 2 went to the emptied page 1. The page is used again
    // rather than replaced, so the count stays at 3.
    QCOMPARE(lastPage, 1);
    QCOMPARE(atlas.pageCount(), 3);
    QCOMPARE(atlas.glyph(*face, onFirst).texCoords, firstPlace);
    QCOMPARE(atlas.glyph(*face, onThird).texCoords, thirdPlace);
    // The texels of the two surviving pages must be intact too, not just the places recorded for
    // them.
    compareTexels(atlas, *face, onFirst);
    compareTexels(atlas, *face, onThird);

    // A new layout, so the pages used by the last one no longer count as in use when the lost
    // glyph needs room.
    atlas.beginUse();
    // Which page it gets is left open. What counts is that it has a place again and that its
    // texels match a fresh render.
    QVERIFY(atlas.glyph(*face, onSecond).page >= 0);
    compareTexels(atlas, *face, onSecond);
    QCOMPARE(glError(), GLenum(GL_NO_ERROR));
    atlas.release();
}

// With Qt's GUI module linked this creates a GUI application before the tests run, which an OpenGL
// context needs.
QTEST_MAIN(GlyphAtlasTest)
#include "tst_glyphatlas.moc"

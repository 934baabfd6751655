#include "TestFonts.h"
#include "text/GlyphFieldRenderer.h"

#include <QFile>
#include <QRectF>
#include <QSet>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(GlyphField)

namespace {

using namespace testfonts;
// One strike of 16 pixels with a blocky H: a face of bitmaps only.
const QString strikeFont = QStringLiteral(FIXTURES_DIR "/strike-h.bdf");

// Ink pixels in the glyph's own pixel grid: x right and y down from the
// origin, as a bitmap's rows run.
using InkPixels = QSet<QPair<int, int>>;

// FreeType's plain coverage of the glyph, as any text renderer draws it,
// read straight from the file: the reference the fields are held to.
struct CoverageReader
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    bool open(const QString &path, int pixelSize)
    {
        if (FT_Init_FreeType(&library) ||
            FT_New_Face(library, QFile::encodeName(path).constData(), 0, &face))
            return false;
        return FT_IS_SCALABLE(face) ? !FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize))
                                    : !FT_Select_Size(face, 0);
    }
    ~CoverageReader()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    // Pixels of at least half coverage; `origin` gets the bitmap's top-left
    // pixel from the glyph's origin, y up.
    InkPixels ink(quint32 glyph, QPoint *origin) const
    {
        InkPixels pixels;
        const FT_Int32 flags =
            FT_IS_SCALABLE(face) ? FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
        if (FT_Load_Glyph(face, glyph, flags) ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
            return pixels;
        const FT_Bitmap &bitmap = face->glyph->bitmap;
        *origin = QPoint(face->glyph->bitmap_left, face->glyph->bitmap_top);
        for (int row = 0; row < int(bitmap.rows); ++row) {
            const unsigned char *line = bitmap.buffer + row * bitmap.pitch;
            for (int column = 0; column < int(bitmap.width); ++column) {
                const bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? (line[column / 8] & (0x80 >> (column % 8))) != 0
                                     : line[column] >= 128;
                if (set)
                    pixels.insert({origin->x() + column, row - origin->y()});
            }
        }
        return pixels;
    }
};

// The field's pixels past its outline, in the same grid as CoverageReader's.
InkPixels fieldInk(const GlyphField &field, float pixelsPerEm)
{
    InkPixels pixels;
    const int left = qRound(field.left * pixelsPerEm);
    const int top = qRound(field.top * pixelsPerEm);
    for (int row = 0; row < field.image.height(); ++row)
        for (int column = 0; column < field.image.width(); ++column)
            if (qGray(field.image.pixel(column, row)) >= 128)
                pixels.insert({left + column, row - top});
    return pixels;
}

double intersectionOverUnion(const InkPixels &a, const InkPixels &b)
{
    const InkPixels both = InkPixels(a).intersect(b);
    const InkPixels either = InkPixels(a).unite(b);
    return either.isEmpty() ? 0.0 : double(both.size()) / either.size();
}

std::unique_ptr<FontFace> openFace(FT_Library library, const QString &path)
{
    QString error;
    std::unique_ptr<FontFace> face = FontFace::open(library, path, 0, 1, &error);
    if (!face)
        qWarning().noquote() << error;
    return face;
}

constexpr float em = GlyphFieldRenderer::emPixels;

// The shapes as a person draws them, in em, y up: the box of a capital
// letter on the baseline with a stroke, and the caret from the descent to
// the ascent centred on its position.
const QRectF boxOutline(0.05, 0.0, 0.5, 0.7);
constexpr float boxStroke = 0.06f;
const QRectF caretBar(-0.03, -0.25, 0.06, 1.2);

// Where a pixel's centre lies, in em from the glyph's origin.
QPointF pixelCentre(const GlyphField &field, int column, int row)
{
    return QPointF(field.left + (column + 0.5) / em, field.top - (row + 0.5) / em);
}

// How far, in em, a point lies from a rectangle's outline.
double distanceToOutline(const QRectF &rectangle, const QPointF &point)
{
    const double dx = qAbs(point.x() - rectangle.center().x()) - rectangle.width() / 2;
    const double dy = qAbs(point.y() - rectangle.center().y()) - rectangle.height() / 2;
    if (dx > 0 || dy > 0)
        return std::hypot(qMax(dx, 0.0), qMax(dy, 0.0));
    return -qMax(dx, dy);
}

} // namespace

class GlyphFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fieldIsFreeTypesCoverage_data();
    void fieldIsFreeTypesCoverage();
    void glyphWithoutInkHasNoImage();
    void unfitGlyphIsAnError_data();
    void unfitGlyphIsAnError();
    void strikeFieldIsItsBitmap();
    void specialsInsideWhereTheShapeIs_data();
    void specialsInsideWhereTheShapeIs();
    void specialsHaveThePaddingRoundTheirInk_data();
    void specialsHaveThePaddingRoundTheirInk();

private:
    FT_Library library = nullptr;
};

void GlyphFieldTest::initTestCase()
{
    QVERIFY(!FT_Init_FreeType(&library));
    QVERIFY(GlyphFieldRenderer::configure(library));
}

void GlyphFieldTest::cleanupTestCase()
{
    FT_Done_FreeType(library);
}

void GlyphFieldTest::fieldIsFreeTypesCoverage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("character");
    QTest::addColumn<double>("leastIou");

    QTest::newRow("H") << dejaVu << "H" << 0.95;
    QTest::newRow("O, curved") << dejaVu << "O" << 0.95;
    QTest::newRow("g, below the baseline") << dejaVu << "g" << 0.95;
    // Strokes a few pixels wide, where the pixels that the two renderers
    // round differently at the edges are a larger share of the ink.
    QTest::newRow("zhe, diagonal strokes") << dejaVu << "ж" << 0.9;
    QTest::newRow("Devanagari ka") << lohit << "क" << 0.9;
    QTest::newRow("Chinese dragon, many strokes") << droid << "龍" << 0.9;
}

// Thresholded at the outline, the field covers what FreeType's coverage
// covers at half or more, at the fields' 58 pixels per em and in the same
// place; its image is the coverage's box and the padding.
void GlyphFieldTest::fieldIsFreeTypesCoverage()
{
    QFETCH(QString, file);
    QFETCH(QString, character);
    QFETCH(double, leastIou);
    SKIP_WITHOUT_FONTS(file);
    CoverageReader reference;
    QVERIFY(reference.open(file, GlyphFieldRenderer::emPixels));
    const std::unique_ptr<FontFace> face = openFace(library, file);
    QVERIFY(face);
    const quint32 glyph = FT_Get_Char_Index(reference.face, character.toUcs4().at(0));
    QVERIFY(glyph != 0);

    QString error;
    const std::optional<GlyphField> field = GlyphFieldRenderer::render(*face, glyph, &error);
    QVERIFY2(field, qPrintable(error));
    QPoint coverageOrigin;
    const InkPixels coverage = reference.ink(glyph, &coverageOrigin);
    const InkPixels ink = fieldInk(*field, em);
    const double iou = intersectionOverUnion(ink, coverage);
    QVERIFY2(iou >= leastIou, qPrintable(QString("IoU %1").arg(iou)));
    qInfo().noquote() << QString("IoU %1").arg(iou, 0, 'f', 3);

    const int padding = GlyphFieldRenderer::padding;
    const FT_Bitmap &bitmap = reference.face->glyph->bitmap;
    QVERIFY(qAbs(qRound(field->left * em) + padding - coverageOrigin.x()) <= 1);
    QVERIFY(qAbs(qRound(field->top * em) - padding - coverageOrigin.y()) <= 1);
    QVERIFY(qAbs(field->image.width() - 2 * padding - int(bitmap.width)) <= 1);
    QVERIFY(qAbs(field->image.height() - 2 * padding - int(bitmap.rows)) <= 1);
    QCOMPARE(field->width, field->image.width() / em);
    QCOMPARE(field->height, field->image.height() / em);
}

void GlyphFieldTest::glyphWithoutInkHasNoImage()
{
    const std::unique_ptr<FontFace> face = openFace(library, dejaVu);
    QVERIFY(face);
    QString error;
    const std::optional<GlyphField> space =
        GlyphFieldRenderer::render(*face, FT_Get_Char_Index(face->ftFace(), ' '), &error);
    QVERIFY2(space, qPrintable(error));
    QVERIFY(space->image.isNull());
}

void GlyphFieldTest::unfitGlyphIsAnError_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("glyph");
    QTest::addColumn<QString>("reason");

    // Index 1 is the fixture's only glyph, W, 1200 pixels wide.
    QTest::newRow("past the face's glyphs") << dejaVu << qint64(-1) << "beyond";
    QTest::newRow("the largest index") << dejaVu << qint64(0xFFFFFFFF) << "beyond";
    QTest::newRow("wider than any letter")
        << QStringLiteral(FIXTURES_DIR "/strike-wide.bdf") << qint64(1) << "larger than any letter";
}

// Nothing, and one line that says why; -1 is the first index past the face.
void GlyphFieldTest::unfitGlyphIsAnError()
{
    QFETCH(QString, file);
    QFETCH(qint64, glyph);
    QFETCH(QString, reason);
    const std::unique_ptr<FontFace> face = openFace(library, file);
    QVERIFY(face);
    const auto index = glyph < 0 ? quint32(face->ftFace()->num_glyphs) : quint32(glyph);
    QString error;
    QVERIFY(!GlyphFieldRenderer::render(*face, index, &error));
    QVERIFY2(error.contains(reason) && !error.contains('\n'), qPrintable(error));
}

// A bitmap's field, made by "bsdf" at the strike's own size: thresholded,
// exactly the strike's pixels.
void GlyphFieldTest::strikeFieldIsItsBitmap()
{
    CoverageReader reference;
    QVERIFY(reference.open(strikeFont, 0));
    QVERIFY(!FT_IS_SCALABLE(reference.face));
    // The strike's em in pixels, as its BDF size and resolution give it.
    const int strikePixels = reference.face->size->metrics.y_ppem;
    const std::unique_ptr<FontFace> face = openFace(library, strikeFont);
    QVERIFY(face);
    QVERIFY(!face->isScalable());
    const quint32 glyph = FT_Get_Char_Index(reference.face, 'H');

    QString error;
    const std::optional<GlyphField> field = GlyphFieldRenderer::render(*face, glyph, &error);
    QVERIFY2(field, qPrintable(error));
    QPoint origin;
    const InkPixels strike = reference.ink(glyph, &origin);
    QCOMPARE(strike.size(), 14 * 2 * 2 + 2 * 6);
    QCOMPARE(fieldInk(*field, float(strikePixels)), strike);
    QCOMPARE(field->image.width(), 10 + 2 * GlyphFieldRenderer::padding);
}

void GlyphFieldTest::specialsInsideWhereTheShapeIs_data()
{
    QTest::addColumn<GlyphField>("field");
    QTest::addColumn<QRectF>("outline");
    QTest::addColumn<float>("stroke");

    QTest::newRow("placeholder") << GlyphFieldRenderer::placeholder() << boxOutline << boxStroke;
    QTest::newRow("caret") << GlyphFieldRenderer::caret() << caretBar << 0.0f;
}

// Thresholded at the outline's 128, the field is the shape: every pixel
// whose centre lies more than a pixel from an edge is on the right side.
// The box is hollow, so its centre lies outside, beyond the spread.
void GlyphFieldTest::specialsInsideWhereTheShapeIs()
{
    QFETCH(GlyphField, field);
    QFETCH(QRectF, outline);
    QFETCH(float, stroke);

    const QImage &image = field.image;
    QCOMPARE(image.format(), QImage::Format_Grayscale8);
    QCOMPARE(field.width, image.width() / em);
    QCOMPARE(field.height, image.height() / em);
    const QRectF hole = stroke > 0 ? outline.adjusted(stroke, stroke, -stroke, -stroke) : QRectF();
    int inside = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column) {
            const QPointF centre = pixelCentre(field, column, row);
            const bool nearEdge = distanceToOutline(outline, centre) < 1 / em ||
                                  (!hole.isNull() && distanceToOutline(hole, centre) < 1 / em);
            if (nearEdge)
                continue;
            const bool expected = outline.contains(centre) && !hole.contains(centre);
            const int value = image.pixel(column, row) & 0xFF;
            QVERIFY2((value > 128) == expected,
                     qPrintable(QString("pixel %1,%2 is %3").arg(column).arg(row).arg(value)));
            inside += expected;
        }
    QVERIFY2(inside > 100, qPrintable(QString::number(inside)));
    if (!hole.isNull()) {
        const QPointF centre = hole.center();
        const int column = int((centre.x() - field.left) * em);
        const int row = int((field.top - centre.y()) * em);
        QCOMPARE(image.pixel(column, row) & 0xFF, 0u);
    }
}

void GlyphFieldTest::specialsHaveThePaddingRoundTheirInk_data()
{
    specialsInsideWhereTheShapeIs_data();
}

// The ink's box rounded out to whole pixels, then the padding: as FreeType's
// fields are cut. At the image's border the field has nearly run out: the
// nearest ink lies between 7.5 and 8.5 pixels from a border pixel's centre,
// of the spread's 10, where FreeType's field falls by 128 / 10 a pixel.
void GlyphFieldTest::specialsHaveThePaddingRoundTheirInk()
{
    QFETCH(GlyphField, field);
    QFETCH(QRectF, outline);

    const int padding = GlyphFieldRenderer::padding;
    const int inkLeft = int(std::floor(outline.left() * em));
    const int inkRight = int(std::ceil(outline.right() * em));
    const int inkBottom = int(std::floor(outline.top() * em));
    const int inkTop = int(std::ceil(outline.bottom() * em));
    QCOMPARE(field.left, (inkLeft - padding) / em);
    QCOMPARE(field.top, (inkTop + padding) / em);
    QCOMPARE(field.image.width(), inkRight - inkLeft + 2 * padding);
    QCOMPARE(field.image.height(), inkTop - inkBottom + 2 * padding);

    const QImage &image = field.image;
    int borderMaximum = 0;
    for (int column = 0; column < image.width(); ++column)
        borderMaximum = std::max({borderMaximum, qGray(image.pixel(column, 0)),
                                  qGray(image.pixel(column, image.height() - 1))});
    for (int row = 0; row < image.height(); ++row)
        borderMaximum = std::max({borderMaximum, qGray(image.pixel(0, row)),
                                  qGray(image.pixel(image.width() - 1, row))});
    const auto valueAt = [](double pixels) { return 128 - pixels * 128 / 10; };
    QVERIFY2(borderMaximum <= valueAt(7.5) + 1, qPrintable(QString::number(borderMaximum)));
    QVERIFY2(borderMaximum >= valueAt(8.5) - 1, qPrintable(QString::number(borderMaximum)));
}

QTEST_GUILESS_MAIN(GlyphFieldTest)
#include "tst_glyphfield.moc"

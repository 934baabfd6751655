#include "text/GlyphFieldRenderer.h"

#include <QRectF>
#include <QtTest>

Q_DECLARE_METATYPE(GlyphField)

namespace {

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
    void specialsInsideWhereTheShapeIs_data();
    void specialsInsideWhereTheShapeIs();
    void specialsHaveThePaddingRoundTheirInk_data();
    void specialsHaveThePaddingRoundTheirInk();
};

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

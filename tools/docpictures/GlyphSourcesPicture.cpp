/*
 * Compares two distance-field sources of one glyph with FreeType's own rendering and lays the
 * result out as a labelled picture. Loading comes first and stops at the first failure, leaving
 * its reason in the caller's error string, so nothing is painted from partial data. The two
 * comparisons made from the loaded fields share one reference and one size in pixels per em. The
 * layout then puts both into a common frame of output pixels, where equal positions in
 * neighbouring cells mean the same place on the glyph, and colours coverage by blending and error
 * by a heat ramp.
 */
#include "GlyphSourcesPicture.h"

#include "BakedFields.h"
#include "DirectRendering.h"
#include "GlyphComparison.h"
#include "text/FontCollection.h"
#include "text/GlyphFieldRenderer.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int margin = 16;
constexpr int labelHeight = 36;
constexpr int scaleWidth = 256;
constexpr int scaleHeight = 12;
// The same grey as the 0.2 clear colour in GlyphPicture::render: 0.2 * 255 = 51.
const QColor background(51, 51, 51);
// The labels' colour in font.frag.
const QColor ink(255, 166, 0);

// Red rises over the first half of the range and green joins over the second: 0.25 gives (128, 0,
// 0), 0.75 gives (255, 128, 0). The error must not be negative, as red is bounded only from above.
QRgb heat(float error)
{
    const float red = std::min(1.0f, 2.0f * error);
    const float yellow = std::clamp(2.0f * error - 1.0f, 0.0f, 1.0f);
    return qRgb(int(red * 255.0f + 0.5f), int(yellow * 255.0f + 0.5f), 0);
}

QRgb blend(const QColor &over, const QColor &under, float coverage)
{
    // Adding 0.5 before the cut to int rounds to nearest. Ink at coverage 0.5 over the background
    // gives (153, 109, 26).
    const auto mix = [coverage](int a, int b) { return int(b + (a - b) * coverage + 0.5f); };
    return qRgb(mix(over.red(), under.red()), mix(over.green(), under.green()),
                mix(over.blue(), under.blue()));
}

// The baked atlas and the run-time field of one character, or why not.
struct Fields
{
    // These two are assigned last, after every check has passed, so when they are set the
    // reference is set too; draw() relies on that.
    std::optional<PlacedField> baked;
    std::optional<PlacedField> runTime;
    std::optional<DirectRendering::Bitmap> reference;
};

// `error` must not be null, since some failures are written to it here directly.
Fields fieldsOf(const QString &fontPath, QChar character, int pixelsPerEm, QString *error)
{
    Fields fields;
    const std::optional<BakedFields> atlas =
        BakedFields::read(":/Assets/Fonts/Candara.fnt", ":/Assets/Fonts/Candara.png", error);
    if (!atlas)
        return fields;
    if (!atlas->has(character)) {
        *error = QStringLiteral("the baked atlas has no '%1'").arg(character);
        return fields;
    }
    const std::unique_ptr<DirectRendering> direct = DirectRendering::open(fontPath, error);
    if (!direct)
        return fields;
    FontCollection fonts(QStringList{fontPath});
    const FontFace *face = fonts.primary();
    if (!face) {
        *error = fontPath + ": no face that FreeType reads";
        return fields;
    }
    // A glyph index means something only within its own font file. It can be used for `face` as
    // well because both were opened from fontPath.
    const FT_UInt glyph = direct->glyphIndex(character.unicode());
    const std::optional<GlyphField> made = GlyphFieldRenderer::render(*face, glyph, error);
    if (!made)
        return fields;
    // A field made without an image is a glyph with nothing to draw, which is reported apart from
    // a failed rendering.
    if (made->image.isNull()) {
        *error = QStringLiteral("'%1' has no ink in %2").arg(character).arg(fontPath);
        return fields;
    }
    fields.reference = direct->render(glyph, pixelsPerEm, error);
    if (!fields.reference)
        return fields;
    fields.baked = atlas->field(character);
    fields.runTime = PlacedField::runTime(*made);
    return fields;
}

} // namespace

std::optional<QImage> GlyphSourcesPicture::draw(const QString &fontPath, QChar character,
                                                int pixelsPerEm, QString *error)
{
    const Fields fields = fieldsOf(fontPath, character, pixelsPerEm, error);
    if (!fields.baked || !fields.runTime)
        return std::nullopt;
    return compose(GlyphComparison(*fields.reference, *fields.baked, pixelsPerEm),
                   GlyphComparison(*fields.reference, *fields.runTime, pixelsPerEm));
}

// Both sources in one frame of output pixels, so that they line up, beside
// FreeType's rendering; the heat scale under the latter.
QImage GlyphSourcesPicture::compose(const GlyphComparison &baked, const GlyphComparison &runTime)
{
    // The two comparisons may cover different rectangles; the union holds both. Each cell carries
    // its margin on the right and below, so a 100 by 120 area gives cells of 116 by 172 and a
    // picture of 364 by 360.
    const QRect area = baked.area().united(runTime.area());
    const int cellWidth = area.width() + margin;
    const int cellHeight = labelHeight + area.height() + margin;
    QImage picture(margin + 3 * cellWidth, margin + 2 * cellHeight, QImage::Format_RGB888);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    painter.setPen(Qt::white);
    const auto cell = [&](int column, int row) {
        return QPoint(margin + column * cellWidth, margin + row * cellHeight);
    };
    const auto place = [&](int column, int row, const QString &label, const QImage &image) {
        painter.drawText(QRect(cell(column, row), QSize(area.width(), labelHeight)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label);
        painter.drawImage(cell(column, row) + QPoint(0, labelHeight), image);
    };
    place(0, 0, QStringLiteral("FreeType's direct rendering"), referenceImage(baked, area));
    place(1, 0, QStringLiteral("baked atlas (bsdf)"), coverageImage(baked, area));
    place(2, 0, QStringLiteral("run-time field (sdf)"), coverageImage(runTime, area));
    place(1, 1, errorLabel(QStringLiteral("baked"), baked), errorImage(baked, area));
    place(2, 1, errorLabel(QStringLiteral("run-time"), runTime), errorImage(runTime, area));

    // The cell below the reference has no error image, so the scale goes there, halfway down.
    const QRect bar(cell(0, 1) + QPoint(0, labelHeight + area.height() / 2),
                    QSize(area.width(), scaleHeight));
    painter.drawImage(bar.topLeft(), scale().scaled(bar.size()));
    const QRect below(bar.bottomLeft() + QPoint(0, 4), QSize(area.width(), labelHeight));
    painter.drawText(below, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0"));
    painter.drawText(below, Qt::AlignRight | Qt::AlignTop, QStringLiteral("1"));
    // Moves the rectangle up by 52 pixels, so that it ends just above the bar; bottom alignment
    // lets wrapped text grow upwards.
    painter.drawText(below.translated(0, -labelHeight - scaleHeight - 4),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                     QStringLiteral("|error| against FreeType's rendering"));
    return picture;
}

QImage GlyphSourcesPicture::referenceImage(const GlyphComparison &comparison, const QRect &area)
{
    QImage image(area.size(), QImage::Format_RGB888);
    image.fill(background);
    // Shifts the comparison's own pixels into the shared frame. As the frame encloses them, the
    // offset is never negative: a corner at (2, -40) in a frame from (0, -42) lands at (2, 2).
    const QPoint offset = comparison.area().topLeft() - area.topLeft();
    for (int y = 0; y < comparison.area().height(); ++y)
        for (int x = 0; x < comparison.area().width(); ++x)
            image.setPixel(offset + QPoint(x, y),
                           blend(ink, background, comparison.reference(x, y)));
    return image;
}

QImage GlyphSourcesPicture::coverageImage(const GlyphComparison &comparison, const QRect &area)
{
    QImage image(area.size(), QImage::Format_RGB888);
    image.fill(background);
    const QPoint offset = comparison.area().topLeft() - area.topLeft();
    for (int y = 0; y < comparison.area().height(); ++y)
        for (int x = 0; x < comparison.area().width(); ++x)
            image.setPixel(offset + QPoint(x, y), blend(ink, background, comparison.drawn(x, y)));
    return image;
}

QImage GlyphSourcesPicture::errorImage(const GlyphComparison &comparison, const QRect &area)
{
    QImage image(area.size(), QImage::Format_RGB888);
    // Black is also heat(0), so pixels outside this comparison's area look like pixels without
    // error.
    image.fill(Qt::black);
    const QPoint offset = comparison.area().topLeft() - area.topLeft();
    for (int y = 0; y < comparison.area().height(); ++y)
        for (int x = 0; x < comparison.area().width(); ++x)
            image.setPixel(offset + QPoint(x, y), heat(comparison.error(x, y)));
    return image;
}

QImage GlyphSourcesPicture::scale()
{
    QImage bar(scaleWidth, scaleHeight, QImage::Format_RGB888);
    // Dividing by scaleWidth - 1 makes the last column exactly 1, so the bar ends in full yellow.
    for (int x = 0; x < scaleWidth; ++x)
        for (int y = 0; y < scaleHeight; ++y)
            bar.setPixel(x, y, heat(float(x) / float(scaleWidth - 1)));
    return bar;
}

QString GlyphSourcesPicture::errorLabel(const QString &source, const GlyphComparison &comparison)
{
    // The mean is over the comparison's own pixel count, not the shared frame: a sum of 30 over
    // 2000 pixels prints 0.015.
    return QStringLiteral("%1 |error|:\nmean %2, max %3")
        .arg(source)
        .arg(comparison.errorSum() / comparison.pixelCount(), 0, 'f', 3)
        .arg(double(comparison.maxError()), 0, 'f', 2);
}

// The pictures that the docpictures tool draws for docs/how-it-works.md keep
// their meaning: each is checked against what its pass must leave behind,
// and against the other pictures of the same frame.
#include "Colours.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QDir pictures(QStringLiteral(PICTURES_DIR));

// The ring that marks the clicked pixel lies within this distance of it.
constexpr int markerReach = 16;

QImage picture(const QString &name)
{
    return QImage(pictures.filePath(name)).convertToFormat(QImage::Format_RGB32);
}

bool isLit(QRgb pixel)
{
    return (pixel & 0xFFFFFF) != 0;
}

QPoint clickOf(const QImage &pick)
{
    const QStringList parts = pick.text(QStringLiteral("Click")).split(QLatin1Char(','));
    return parts.size() == 2 ? QPoint(parts.at(0).toInt(), parts.at(1).toInt()) : QPoint(-1, -1);
}

bool nearClick(QPoint pixel, QPoint click)
{
    const QPoint d = pixel - click;
    return QPoint::dotProduct(d, d) <= markerReach * markerReach;
}

// Share of the pixels of `area` (lit there) that `test` accepts in `image`.
template <typename Test> double shareWhere(const QImage &area, const QImage &image, Test test)
{
    int total = 0;
    int accepted = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (isLit(area.pixel(x, y))) {
                ++total;
                accepted += test(image.pixel(x, y));
            }
    return total ? double(accepted) / total : 0.0;
}

bool orangeWithin(const QImage &image, int x, int y, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(x + dx, y + dy) && isOrange(image.pixel(x + dx, y + dy)))
                return true;
    return false;
}

// One row per selection: the suffix that the names of its pictures carry.
void addSelectionRows()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("house") << "";
    QTest::newRow("tree") << "-tree";
}

// The pixels of the pick image that hold the given pick colour.
QImage pickRegion(QRgb colour)
{
    const QImage pick = picture(QStringLiteral("pick.png"));
    QImage region(pick.size(), QImage::Format_RGB32);
    for (int y = 0; y < pick.height(); ++y)
        for (int x = 0; x < pick.width(); ++x)
            region.setPixel(x, y, pick.pixel(x, y) == colour ? 0xFFFFFFFF : 0xFF000000);
    return region;
}

// The image with black where the ring round the click may lie.
QImage withoutMarker(QImage image, QPoint click)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (nearClick(QPoint(x, y), click))
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The glyph's ink in one half of the comparison picture, cropped to its
// bounding box.
QImage inkOfHalf(const QImage &glyphs, int half)
{
    const int width = glyphs.width() / 2;
    QImage ink(width, glyphs.height(), QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const bool inked = qRed(glyphs.pixel(half * width + x, y)) >= 128;
            ink.setPixel(x, y, inked ? 0xFFFFFFFF : 0xFF000000);
            if (inked)
                box |= QRect(x, y, 1, 1);
        }
    return ink.copy(box);
}

// The glyph drawn from both sources: three cells across, two down, each a
// label above a panel; the panels are the glyph's box, all the same size.
constexpr int sourcesMargin = 16;
constexpr int sourcesLabel = 36;

QSize sourcesPanel(const QImage &sources)
{
    return QSize((sources.width() - sourcesMargin) / 3 - sourcesMargin,
                 (sources.height() - sourcesMargin) / 2 - sourcesLabel - sourcesMargin);
}

QPoint sourcesCorner(const QImage &sources, int column, int row)
{
    const QSize panel = sourcesPanel(sources);
    return QPoint(sourcesMargin + column * (panel.width() + sourcesMargin),
                  sourcesMargin + row * (panel.height() + sourcesLabel + sourcesMargin) +
                      sourcesLabel);
}

// Coverage from the labels' orange over the background's grey, by red.
double coverageOf(QRgb pixel)
{
    return (qRed(pixel) - 51) / 204.0;
}

// The heat scale read back: red rises to a half, then green to all.
double errorOf(QRgb pixel)
{
    return qGreen(pixel) > 0 ? (qGreen(pixel) / 255.0 + 1.0) / 2.0 : qRed(pixel) / 255.0 / 2.0;
}

} // namespace

class DocPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void pickImageHoldsOnlyPickColours();
    void stencilHoldsTwoValues_data();
    void stencilHoldsTwoValues();
    void stencilMarksTheSelectedObject_data();
    void stencilMarksTheSelectedObject();
    void bandIsTheShellOutsideTheMask_data();
    void bandIsTheShellOutsideTheMask();
    void frameShowsTheBandInOrange_data();
    void frameShowsTheBandInOrange();
    void floodStartsFromTheStencilsSilhouette();
    void outlinesAreTheSameFrameTwice_data();
    void outlinesAreTheSameFrameTwice();
    void fieldViewShowsTheLabelsAsGrey();
    void atlasIsTheFontsDistanceField();
    void bothGlyphsHaveOneShape();
    void glyphSourcesShowEachFieldsError();
    void pageShowsEveryPicture();
};

void DocPicturesTest::pickImageHoldsOnlyPickColours()
{
    const QImage pick = picture(QStringLiteral("pick.png"));
    const QPoint click = clickOf(pick);
    QVERIFY(pick.rect().contains(click));
    QCOMPARE(pick.pixel(click), qRgb(0, 255, 0));

    int red = 0;
    int green = 0;
    for (int y = 0; y < pick.height(); ++y)
        for (int x = 0; x < pick.width(); ++x) {
            const QRgb pixel = pick.pixel(x, y);
            red += pixel == qRgb(255, 0, 0);
            green += pixel == qRgb(0, 255, 0);
            const bool pure =
                pixel == qRgb(255, 0, 0) || pixel == qRgb(0, 255, 0) || pixel == qRgb(0, 0, 0);
            if (!pure && !nearClick(QPoint(x, y), click))
                QFAIL(qPrintable(QString("pixel (%1, %2) is #%3, no pick colour")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
        }
    QVERIFY2(red > 5000, qPrintable(QString::number(red)));
    QVERIFY2(green > 1000, qPrintable(QString::number(green)));
}

void DocPicturesTest::stencilHoldsTwoValues_data()
{
    addSelectionRows();
}

void DocPicturesTest::stencilHoldsTwoValues()
{
    QFETCH(QString, suffix);
    const QImage stencil = picture("stencil" + suffix + ".png");
    QVERIFY(!stencil.isNull());
    QSet<QRgb> values;
    for (int y = 0; y < stencil.height(); ++y)
        for (int x = 0; x < stencil.width(); ++x)
            values.insert(stencil.pixel(x, y));
    QCOMPARE(values, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

void DocPicturesTest::stencilMarksTheSelectedObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("pickColour");
    QTest::newRow("house") << "stencil.png" << qRgb(255, 0, 0);
    QTest::newRow("tree") << "stencil-tree.png" << qRgb(0, 255, 0);
}

// Nothing hides either object at the start view, and both pictures hold one
// value per pixel, taken at its centre, so the mask and the object's region
// of the pick image are the same pixels, but where the click's ring covers
// the pick image.
void DocPicturesTest::stencilMarksTheSelectedObject()
{
    QFETCH(QString, name);
    QFETCH(QRgb, pickColour);
    const QPoint click = clickOf(picture(QStringLiteral("pick.png")));
    const QImage stencil = withoutMarker(picture(name), click);
    const QImage region = withoutMarker(pickRegion(pickColour), click);
    QCOMPARE(shareWhere(region, stencil, isWhite), 1.0);
    QCOMPARE(shareWhere(stencil, region, isWhite), 1.0);
}

void DocPicturesTest::bandIsTheShellOutsideTheMask_data()
{
    addSelectionRows();
}

void DocPicturesTest::bandIsTheShellOutsideTheMask()
{
    QFETCH(QString, suffix);
    const QImage stencil = picture("stencil" + suffix + ".png");
    const QImage shell = picture("shell" + suffix + ".png");
    const QImage band = picture("band" + suffix + ".png");
    int hidden = 0;
    int kept = 0;
    for (int y = 0; y < shell.height(); ++y)
        for (int x = 0; x < shell.width(); ++x) {
            const bool inShell = isLit(shell.pixel(x, y));
            const bool marked = isWhite(stencil.pixel(x, y));
            QCOMPARE(isLit(band.pixel(x, y)), inShell && !marked);
            hidden += inShell && marked;
            kept += inShell && !marked;
        }
    // Both sides of the test occur: the mask hides most of the shell.
    QVERIFY2(hidden > kept && kept > 500, qPrintable(QString("%1 %2").arg(hidden).arg(kept)));
}

void DocPicturesTest::frameShowsTheBandInOrange_data()
{
    addSelectionRows();
}

void DocPicturesTest::frameShowsTheBandInOrange()
{
    QFETCH(QString, suffix);
    const QImage frame = picture("frame" + suffix + ".png");
    const QImage band = picture("band" + suffix + ".png");
    QCOMPARE(frame.size(), band.size());
    QVERIFY(shareWhere(band, frame, isOrange) > 0.9);
}

// The screen-space outline's mask is the silhouette the stencil holds, and
// its band lies outside it.
void DocPicturesTest::floodStartsFromTheStencilsSilhouette()
{
    const QImage stencil = picture(QStringLiteral("stencil.png"));
    QCOMPARE(picture(QStringLiteral("flood-mask.png")), stencil);
    const QImage band = picture(QStringLiteral("flood-band.png"));
    QCOMPARE(shareWhere(stencil, band, isLit), 0.0);
    QVERIFY(shareWhere(band, band, isOrange) > 0.8);
}

void DocPicturesTest::outlinesAreTheSameFrameTwice_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("near") << "outlines-near.png";
    QTest::newRow("far") << "outlines-far.png";
}

// The shell's frame on the left and the screen-space one on the right differ
// only where either draws its band.
void DocPicturesTest::outlinesAreTheSameFrameTwice()
{
    QFETCH(QString, name);
    const QImage both = picture(name);
    QCOMPARE(both.width(), 2 * picture(QStringLiteral("frame.png")).width());
    const QImage shell = both.copy(0, 0, both.width() / 2, both.height());
    const QImage screenSpace = both.copy(both.width() / 2, 0, both.width() / 2, both.height());
    int differing = 0;
    for (int y = 0; y < shell.height(); ++y)
        for (int x = 0; x < shell.width(); ++x)
            if (shell.pixel(x, y) != screenSpace.pixel(x, y)) {
                ++differing;
                // A band's multisampled edge is mixed with the scene.
                QVERIFY2(orangeWithin(shell, x, y, 1) || orangeWithin(screenSpace, x, y, 1),
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            }
    QVERIFY2(differing > 500, qPrintable(QString::number(differing)));
}

// The field view differs from the frame only where the labels' quads lie,
// and shows them in grey: brighter where the frame shows the glyphs' ink.
void DocPicturesTest::fieldViewShowsTheLabelsAsGrey()
{
    const QImage frame = picture(QStringLiteral("frame.png"));
    const QImage field = picture(QStringLiteral("field.png"));
    QCOMPARE(field.size(), frame.size());
    const auto differs = [&](int x, int y) {
        return field.valid(x, y) && field.pixel(x, y) != frame.pixel(x, y);
    };
    int quads = 0;
    double inkGrey = 0.0, otherGrey = 0.0;
    int ink = 0, other = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            // Inside the quads, away from their multisampled edges.
            if (!(differs(x, y) && differs(x - 1, y) && differs(x + 1, y) && differs(x, y - 1) &&
                  differs(x, y + 1)))
                continue;
            ++quads;
            const QRgb pixel = field.pixel(x, y);
            QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel),
                     qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            if (isSolidOrange(frame.pixel(x, y))) {
                inkGrey += qRed(pixel);
                ++ink;
            } else if (!isOrange(frame.pixel(x, y))) {
                otherGrey += qRed(pixel);
                ++other;
            }
        }
    QVERIFY2(quads > 5000 && ink > 1000 && other > 1000,
             qPrintable(QString("%1 %2 %3").arg(quads).arg(ink).arg(other)));
    QVERIFY2(inkGrey / ink > otherGrey / other + 60,
             qPrintable(QString("%1 %2").arg(inkGrey / ink).arg(otherGrey / other)));
}

// The file read by Qt's image reader, not through GL: the texture holds the
// atlas unflipped, with the distance field in its alpha channel.
void DocPicturesTest::atlasIsTheFontsDistanceField()
{
    const QImage file(QStringLiteral(FONTS_DIR "/Candara.png"));
    const QImage atlas = QImage(pictures.filePath("atlas.png"));
    QCOMPARE(atlas.size(), file.size());
    for (int y = 0; y < file.height(); ++y)
        for (int x = 0; x < file.width(); ++x)
            if (qGray(atlas.pixel(x, y)) != qAlpha(file.pixel(x, y)))
                QFAIL(qPrintable(QString("atlas texel (%1, %2)").arg(x).arg(y)));
}

void DocPicturesTest::bothGlyphsHaveOneShape()
{
    const QImage glyphs = picture(QStringLiteral("glyph.png"));
    const QImage field = inkOfHalf(glyphs, 0);
    const QImage bitmap = inkOfHalf(glyphs, 1);
    QVERIFY(field.height() > 100);
    QVERIFY(qAbs(field.width() - bitmap.width()) <= 6);
    QVERIFY(qAbs(field.height() - bitmap.height()) <= 6);
    const QImage overlap = field.copy(bitmap.rect());
    QVERIFY(shareWhere(bitmap, overlap, isLit) > 0.85);
    QVERIFY(shareWhere(overlap, bitmap, isLit) > 0.85);
}

// Each field's heat is the difference between FreeType's glyph and that
// field's, as the panels above show them, pixel for pixel; the fields' soft
// edges make an error somewhere, and the glyph's inside none.
void DocPicturesTest::glyphSourcesShowEachFieldsError()
{
    const QImage sources = picture(QStringLiteral("glyph-sources.png"));
    const QSize panel = sourcesPanel(sources);
    QVERIFY(panel.width() > 100 && panel.height() > 100);
    for (int column = 1; column <= 2; ++column) {
        int erring = 0;
        int inside = 0;
        for (int y = 0; y < panel.height(); ++y)
            for (int x = 0; x < panel.width(); ++x) {
                const QPoint at(x, y);
                const double reference =
                    coverageOf(sources.pixel(sourcesCorner(sources, 0, 0) + at));
                const double field =
                    coverageOf(sources.pixel(sourcesCorner(sources, column, 0) + at));
                const double error = errorOf(sources.pixel(sourcesCorner(sources, column, 1) + at));
                QVERIFY2(qAbs(error - qAbs(reference - field)) < 0.02,
                         qPrintable(QString("column %1 (%2, %3): %4 against %5 - %6")
                                        .arg(column)
                                        .arg(x)
                                        .arg(y)
                                        .arg(error)
                                        .arg(reference)
                                        .arg(field)));
                erring += error > 0.5;
                inside += reference == 1.0 && error == 0.0;
            }
        QVERIFY2(erring > 100 && inside > 1000,
                 qPrintable(QString("%1 %2").arg(erring).arg(inside)));
    }
}

// Every picture the tool draws is on the page and committed beside it.
void DocPicturesTest::pageShowsEveryPicture()
{
    QFile page(QStringLiteral(DOCS_DIR "/how-it-works.md"));
    QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll());
    const QStringList drawn = pictures.entryList({QStringLiteral("*.png")}, QDir::Files);
    QVERIFY(drawn.size() >= 10);
    for (const QString &name : drawn) {
        QVERIFY2(text.contains("(how-it-works/" + name + ")"), qPrintable(name));
        QVERIFY2(QFile::exists(QStringLiteral(DOCS_DIR "/how-it-works/") + name), qPrintable(name));
    }
}

QTEST_MAIN(DocPicturesTest)
#include "tst_docpictures.moc"

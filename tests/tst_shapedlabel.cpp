// A shaped label drawn through the font program against Qt's own drawing of
// the same text in the same font file: every script covers the same pixels,
// the caret stands where Qt puts its cursor, a character that no font has is
// a hollow box, and a label whose glyphs' page was emptied draws itself again.
#include "Colours.h"
#include "FontGlFixture.h"
#include "PrimitivesIssued.h"
#include "TestFonts.h"
#include "text/BitmapFont.h"
#include "text/FontCollection.h"
#include "text/GlyphFieldRenderer.h"
#include "text/ShapedLabel.h"
#include "text/TextShaper.h"

#include <QFontDatabase>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QTextLayout>
#include <QtTest>
#include <memory>

namespace {

using namespace testfonts;

// The pictures' scale at a label scale of 1, and where the baseline and the
// line's start lie in them.
constexpr int pixelsPerEm = 32;
constexpr int margin = 16;
constexpr int baselineRow = 64;
constexpr int pictureHeight = 104;

// A label drawing from the given font files alone, with an atlas of its own;
// its GPU side goes with it, on the test's context.
struct FontLabel
{
    FontLabel(QOpenGLShaderProgram *program, const QStringList &files,
              std::size_t memoryCap = GlyphAtlas::defaultMemoryCap)
        : fonts(files), shaper(fonts), atlas(memoryCap), label(program, &shaper, &atlas)
    {
    }
    ~FontLabel()
    {
        label.release();
        atlas.release();
    }

    FontCollection fonts;
    TextShaper shaper;
    GlyphAtlas atlas;
    ShapedLabel label;
};

// Qt's font from the file alone, unhinted, so that its outlines are the
// fields' outlines.
QFont referenceFont(const QString &file, int pixelSize)
{
    static QHash<QString, QString> families;
    if (!families.contains(file)) {
        const QStringList names =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
        families.insert(file, names.value(0));
    }
    QFont font(families.value(file));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// One line of Qt's layout: fractional advances, starting at 0 in either
// direction.
struct ReferenceLine
{
    explicit ReferenceLine(const QString &text, const QFont &font) : layout(text, font)
    {
        QTextOption option;
        option.setUseDesignMetrics(true);
        option.setWrapMode(QTextOption::NoWrap);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }

    QTextLayout layout;
    QTextLine line;
};

// Qt's drawing of the line, white on black, its baseline on `baseline`.
QImage referencePicture(const QString &file, const QString &text, int pixelSize, QSize size,
                        QPointF baseline)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    ReferenceLine reference(text, referenceFont(file, pixelSize));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    reference.layout.draw(&painter, baseline - QPointF(0, reference.line.ascent()));
    return picture;
}

// Pixels whose red is at least `least`: white or orange ink over black.
QImage inkMask(const QImage &picture, int least)
{
    QImage mask(picture.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            mask.scanLine(y)[x] = qRed(picture.pixel(x, y)) >= least ? 255 : 0;
    return mask;
}

// Qt's pixels inside the outline: covered at least half.
QImage qtsInside(const QImage &picture)
{
    return inkMask(picture, 128);
}

// font.frag's ink is solid up to the outline, field 0.5, and fades out
// beyond it, down to field 0.4: the pixels inside the outline are the solid
// ones. Even a tenth of that fade (alpha 0.97 at field 0.49) would widen the
// strokes by a quarter of a field pixel on each side.
QImage labelsInside(const QImage &picture)
{
    return inkMask(picture, 255);
}

double intersectionOverUnion(const QImage &a, const QImage &b)
{
    int both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = a.constScanLine(y)[x] != 0, inB = b.constScanLine(y)[x] != 0;
            both += inA && inB;
            either += inA || inB;
        }
    return either ? double(both) / either : 0.0;
}

// Ours above Qt's, for a person to look at.
void savePair(const QImage &ours, const QImage &qts, const QString &name)
{
    QImage pair(ours.width(), ours.height() * 2, QImage::Format_RGB32);
    QPainter painter(&pair);
    painter.drawImage(0, 0, ours);
    painter.drawImage(0, ours.height(), qts);
    painter.end();
    QString file = name;
    file.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    pair.save(QDir::temp().filePath("shapedlabel-" + file + ".png"));
}

} // namespace

class ShapedLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coversWhatQtDraws_data();
    void coversWhatQtDraws();
    void caretStandsWhereQtPutsTheCursor_data();
    void caretStandsWhereQtPutsTheCursor();
    void selectionUnderlinesTheWholeLine_data();
    void selectionUnderlinesTheWholeLine();
    void characterWithoutAFontIsAHollowBox();
    void trianglesDrawn_data();
    void trianglesDrawn();
    void widthIsQtsAdvance_data();
    void widthIsQtsAdvance();
    void drawsAgainAfterItsPageIsEmptied();

private:
    // The label drawn into a picture like referencePicture()'s, blended as
    // the window blends labels.
    QImage drawLabel(ShapedLabel &label, QSize size, QPointF worldOrigin);

    FontGlFixture fixture;
    QOpenGLShaderProgram program;
};

void ShapedLabelTest::initTestCase()
{
    QVERIFY(fixture.makeCurrent());
    program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/font.vert");
    program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/font.frag");
    BitmapFont::bindAttributeLocations(program);
    QVERIFY(program.link());
}

QImage ShapedLabelTest::drawLabel(ShapedLabel &label, QSize size, QPointF worldOrigin)
{
    QOpenGLFramebufferObject target(size);
    target.bind();
    QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
    f->glViewport(0, 0, size.width(), size.height());
    f->glClearColor(0, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT);
    // An orthographic view, pixelsPerEm to the label's em at scale 1, with
    // the world's origin on the picture's pixel `worldOrigin` (y down).
    const float pixelsPerUnit = pixelsPerEm / ShapedLabel::emSize;
    QMatrix4x4 projection;
    const float left = -float(worldOrigin.x()) / pixelsPerUnit;
    const float top = float(worldOrigin.y()) / pixelsPerUnit;
    projection.ortho(left, left + size.width() / pixelsPerUnit, top - size.height() / pixelsPerUnit,
                     top, -10.0f, 10.0f);
    // The picture stays opaque, so that its red is the ink's alpha itself
    // and no conversion unpremultiplies it.
    f->glEnable(GL_BLEND);
    f->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    label.draw(projection);
    f->glDisable(GL_BLEND);
    const QImage picture = target.toImage().convertToFormat(QImage::Format_RGB32);
    target.release();
    return picture;
}

void ShapedLabelTest::coversWhatQtDraws_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("scale");

    QTest::newRow("Latin") << dejaVu << "Hamburgefonts quiz" << 1.0f;
    QTest::newRow("Latin at twice the size") << dejaVu << "Sphinx of jade" << 2.0f;
    QTest::newRow("Cyrillic") << dejaVu << "Съешь же ещё этих булок" << 1.0f;
    QTest::newRow("Greek") << dejaVu << "Καλημέρα κόσμε" << 1.0f;
    QTest::newRow("Arabic") << dejaVu << "مرحبا بالعالم" << 1.0f;
    QTest::newRow("Hebrew") << dejaVu << "שלום עולם" << 1.0f;
    QTest::newRow("Devanagari") << lohit << "नमस्ते दुनिया" << 1.0f;
    QTest::newRow("Thai") << loma << "สวัสดีชาวโลก" << 1.0f;
    QTest::newRow("Chinese") << droid << "你好，世界" << 1.0f;
    QTest::newRow("Japanese") << droid << "こんにちは世界" << 1.0f;
}

// Thresholded at half coverage, the label's ink and Qt's are the same
// pixels but for the edges that the two renderers round apart.
void ShapedLabelTest::coversWhatQtDraws()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(float, scale);
    SKIP_WITHOUT_FONTS(file);

    FontLabel fixture(&program, {file});
    ShapedLabel &label = fixture.label;
    label.setText(text);
    label.setScale(scale);
    // Anywhere in the world: the picture follows the position.
    const QVector3D position(1.25f, -0.75f, 0.5f);
    label.setPosition(position);

    const int pixelSize = int(pixelsPerEm * scale);
    const ReferenceLine reference(text, referenceFont(file, pixelSize));
    const QSize size(int(std::ceil(reference.line.naturalTextWidth())) + 2 * margin,
                     pictureHeight * int(scale));
    const QPointF baseline(margin, baselineRow * scale);
    // The label's baseline start in the world, in pixels from the picture's
    // corner as the projection maps it.
    const float pixelsPerUnit = pixelsPerEm / ShapedLabel::emSize;
    const QPointF origin(baseline.x() - position.x() * pixelsPerUnit,
                         baseline.y() +
                             (position.y() - ShapedLabel::baselineDepth * scale) * pixelsPerUnit);
    const QImage ours = drawLabel(label, size, origin);
    QCOMPARE(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    const QImage qts = referencePicture(file, text, pixelSize, size, baseline);
    savePair(ours, qts, QTest::currentDataTag());

    const double iou = intersectionOverUnion(labelsInside(ours), qtsInside(qts));
    qInfo().noquote() << QString("IoU %1").arg(iou, 0, 'f', 3);
    QVERIFY2(iou >= 0.9, qPrintable(QString("IoU %1").arg(iou)));
}

void ShapedLabelTest::caretStandsWhereQtPutsTheCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("scale");

    QTest::newRow("Latin, inside") << "Hamburg" << 3 << 1.0f;
    QTest::newRow("Latin, at the end") << "Hamburg" << 7 << 1.0f;
    QTest::newRow("Latin, scaled") << "Hamburg" << 3 << 2.0f;
    QTest::newRow("Hebrew, right to left") << "שלום" << 1 << 1.0f;
}

// The bar is drawn, and its ends are reported, where Qt's layout of the
// same line puts the cursor, from the caret's fixed descent to its ascent.
void ShapedLabelTest::caretStandsWhereQtPutsTheCursor()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(float, scale);
    SKIP_WITHOUT_FONTS(dejaVu);

    FontLabel fixture(&program, {dejaVu});
    ShapedLabel &label = fixture.label;
    label.setText(text);
    label.setCaret(index);
    label.setScale(scale);
    const QVector3D position(-0.5f, 0.25f, 0.0f);
    label.setPosition(position);
    const double em = pixelsPerEm * scale;
    const ReferenceLine reference(text, referenceFont(dejaVu, int(em)));
    const QSize size(int(reference.line.naturalTextWidth()) + 2 * margin,
                     int(pictureHeight * scale));
    const QPointF baseline(margin, baselineRow * scale);
    const float pixelsPerUnit = pixelsPerEm / ShapedLabel::emSize;
    const QPointF origin(baseline.x() - position.x() * pixelsPerUnit,
                         baseline.y() +
                             (position.y() - ShapedLabel::baselineDepth * scale) * pixelsPerUnit);
    const QImage ours = drawLabel(label, size, origin);
    const double cursor = baseline.x() + reference.line.cursorToX(index);

    // Above every letter of these words only the caret has ink.
    const int row = int(baseline.y() - 0.88 * em);
    int first = -1, last = -1;
    for (int x = 0; x < ours.width(); ++x)
        if (qRed(ours.pixel(x, row)) >= 128) {
            first = first < 0 ? x : first;
            last = x;
        }
    QVERIFY2(first >= 0, "no caret drawn");
    const double drawnCentre = (first + last + 1) / 2.0;
    QVERIFY2(
        qAbs(drawnCentre - cursor) <= 1.0,
        qPrintable(QString("caret drawn at %1, Qt's cursor at %2").arg(drawnCentre).arg(cursor)));
    QVERIFY2(last - first + 1 <= 3 * scale,
             qPrintable(QString("%1 pixels wide").arg(last - first + 1)));

    const auto [top, bottom] = label.caretEnds();
    const auto toPicture = [&](const QVector3D &world) {
        return QPointF(origin.x() + world.x() * pixelsPerUnit,
                       origin.y() - world.y() * pixelsPerUnit);
    };
    QVERIFY(qAbs(toPicture(top).x() - cursor) <= 1.0);
    QCOMPARE(toPicture(bottom).x(), toPicture(top).x());
    QVERIFY(qAbs(toPicture(top).y() - (baseline.y() - 0.95 * em)) < 0.01);
    QVERIFY(qAbs(toPicture(bottom).y() - (baseline.y() + 0.25 * em)) < 0.01);
}

// Devanagari is not in DejaVu Sans: its letter becomes the box, hollow,
// the size of a capital on the baseline, drawn at three times the size so
// that its stroke is several pixels wide.
void ShapedLabelTest::characterWithoutAFontIsAHollowBox()
{
    SKIP_WITHOUT_FONTS(dejaVu);
    FontLabel fixture(&program, {dejaVu});
    ShapedLabel &label = fixture.label;
    label.setText(QStringLiteral("क"));
    const float scale = 3.0f;
    label.setScale(scale);
    const QSize size(128, 128);
    const float pixelsPerUnit = pixelsPerEm / ShapedLabel::emSize;
    const QPointF baseline(16, 112);
    const QPointF origin(baseline.x(),
                         baseline.y() - ShapedLabel::baselineDepth * scale * pixelsPerUnit);
    const QImage ours = drawLabel(label, size, origin);
    QCOMPARE(label.line().glyphs.size(), std::size_t(1));
    QVERIFY(!label.line().glyphs.front().face);

    const double em = pixelsPerEm * scale;
    const auto pixel = [&](double x, double y) {
        return ours.pixel(int(baseline.x() + x * em), int(baseline.y() - y * em));
    };
    // The box spans 0.05 to 0.55 em across and 0 to 0.7 em up, its stroke
    // 0.06 em wide.
    QVERIFY(isSolidOrange(pixel(0.08, 0.35)));
    QVERIFY(isSolidOrange(pixel(0.52, 0.35)));
    QVERIFY(isSolidOrange(pixel(0.3, 0.03)));
    QVERIFY(isSolidOrange(pixel(0.3, 0.67)));
    QVERIFY(isBlack(pixel(0.3, 0.35)));
    QVERIFY(isBlack(pixel(0.3, 0.15)));
    QVERIFY(isBlack(pixel(0.0, 0.35)));
    QVERIFY(isBlack(pixel(0.3, 0.75)));
}

void ShapedLabelTest::trianglesDrawn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("triangles");

    QTest::newRow("two letters, two triangles each") << "He" << -1 << 4;
    QTest::newRow("the caret adds its bar") << "He" << 1 << 6;
    QTest::newRow("a space has no quad") << "a b" << -1 << 4;
    QTest::newRow("empty text") << "" << -1 << 0;
    // Editing down to nothing still shows where typing goes.
    QTest::newRow("empty text with a caret") << "" << 0 << 2;
}

void ShapedLabelTest::selectionUnderlinesTheWholeLine_data()
{
    QTest::addColumn<QString>("text");
    // No descenders, which would reach the bar's row.
    QTest::newRow("a word") << "Hannover";
    QTest::newRow("a long line") << "Bremen Hannover Kiel Lübeck";
    QTest::newRow("one letter, shorter than the bar") << "i";
}

// Selected, the line gets a bar from its start to its end, however long,
// just under the baseline; unselected, nothing is drawn there.
void ShapedLabelTest::selectionUnderlinesTheWholeLine()
{
    QFETCH(QString, text);
    SKIP_WITHOUT_FONTS(dejaVu);

    FontLabel fixture(&program, {dejaVu});
    ShapedLabel &label = fixture.label;
    label.setText(text);
    const QVector3D position(0.0f, 0.0f, 0.0f);
    label.setPosition(position);
    const ReferenceLine reference(text, referenceFont(dejaVu, int(pixelsPerEm)));
    const QSize size(int(reference.line.naturalTextWidth()) + 2 * margin, pictureHeight);
    const float pixelsPerUnit = pixelsPerEm / ShapedLabel::emSize;
    const QPointF origin(margin, baselineRow - ShapedLabel::baselineDepth * pixelsPerUnit);
    // Below these letters' ink, above their descent.
    const int row = int(baselineRow + 0.13 * pixelsPerEm);
    const auto inkAlong = [&](const QImage &picture) {
        QVector<int> columns;
        for (int x = 0; x < picture.width(); ++x)
            if (qRed(picture.pixel(x, row)) >= 128)
                columns << x;
        return columns;
    };
    QVERIFY(inkAlong(drawLabel(label, size, origin)).isEmpty());
    label.setSelected(true);
    const QVector<int> bar = inkAlong(drawLabel(label, size, origin));
    QVERIFY2(!bar.isEmpty(), "no bar drawn");
    QCOMPARE(bar.size(), bar.last() - bar.first() + 1);
    const double end = margin + qMax(double(label.line().advance) * pixelsPerEm,
                                     double(GlyphFieldRenderer::underlineLength) * pixelsPerEm);
    QVERIFY2(qAbs(bar.first() - margin) <= 1 && qAbs(bar.last() + 1 - end) <= 1.5,
             qPrintable(QString("bar from %1 to %2, the line from %3 to %4")
                            .arg(bar.first())
                            .arg(bar.last() + 1)
                            .arg(margin)
                            .arg(end)));
}

void ShapedLabelTest::trianglesDrawn()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, triangles);
    SKIP_WITHOUT_FONTS(dejaVu);

    FontLabel fixture(&program, {dejaVu});
    ShapedLabel &label = fixture.label;
    label.setText(text);
    label.setCaret(caret);
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    const int primitives = primitivesIssued([&] { label.draw(QMatrix4x4()); });
    QCOMPARE(primitives, triangles);
    QCOMPARE(f->glGetError(), GLenum(GL_NO_ERROR));
}

void ShapedLabelTest::widthIsQtsAdvance_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("scale");

    QTest::newRow("Latin") << "Hamburgefonts" << 1.0f;
    QTest::newRow("Latin, scaled") << "Hamburgefonts" << 2.5f;
    QTest::newRow("Arabic, joined") << "مرحبا بالعالم" << 1.0f;
}

// Qt's pen travel over the line at pixelsPerEm, in the label's world units.
void ShapedLabelTest::widthIsQtsAdvance()
{
    QFETCH(QString, text);
    QFETCH(float, scale);
    SKIP_WITHOUT_FONTS(dejaVu);

    FontLabel fixture(&program, {dejaVu});
    ShapedLabel &label = fixture.label;
    label.setText(text);
    label.setScale(scale);
    const ReferenceLine reference(text, referenceFont(dejaVu, pixelsPerEm));
    const double unitsPerPixel = ShapedLabel::emSize * scale / pixelsPerEm;
    const double expected = reference.line.horizontalAdvance() * unitsPerPixel;
    QVERIFY2(qAbs(label.width() - expected) <= 0.5 * unitsPerPixel,
             qPrintable(QString("%1 against %2").arg(label.width()).arg(expected)));
}

// Other labels' glyphs fill a one-page atlas past its cap, and the page that
// this label drew from is emptied for them: it lays itself out again and
// draws as it did.
void ShapedLabelTest::drawsAgainAfterItsPageIsEmptied()
{
    SKIP_WITHOUT_FONTS(dejaVu);
    SKIP_WITHOUT_FONTS(droid);
    FontLabel fixture(&program, {dejaVu, droid}, std::size_t(1) << 20);
    ShapedLabel &label = fixture.label;
    GlyphAtlas &atlas = fixture.atlas;
    label.setText(QStringLiteral("Hamburg"));
    const QSize size(200, pictureHeight);
    const float pixelsPerUnit = pixelsPerEm / ShapedLabel::emSize;
    const QPointF origin(margin, baselineRow - ShapedLabel::baselineDepth * pixelsPerUnit);
    const QImage before = drawLabel(label, size, origin);

    // Lines of ideographs, each drawn in turn as another label's, until the
    // atlas empties a page: the first spill onto a page past the cap, since
    // they draw from both; the later fill it and take the older page back.
    for (char32_t start = U'\u4E00'; start < U'\u6000' && atlas.generation() == 0; start += 190) {
        QString ideographs;
        for (char32_t character = start; character < start + 190; ++character)
            ideographs += QString::fromUcs4(&character, 1);
        ShapedLabel other(&program, &fixture.shaper, &atlas);
        other.setText(ideographs);
        drawLabel(other, QSize(16, 16), QPointF());
        other.release();
    }
    QVERIFY2(atlas.generation() > 0, "no page was emptied");
    const QImage after = drawLabel(label, size, origin);
    QCOMPARE(QOpenGLContext::currentContext()->functions()->glGetError(), GLenum(GL_NO_ERROR));
    int largestDifference = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            largestDifference = std::max(largestDifference,
                                         qAbs(qRed(before.pixel(x, y)) - qRed(after.pixel(x, y))));
    // Sampled at another place on a page, the field may come out a level
    // apart, which font.frag's edge, a tenth of the field wide, makes up to
    // 15 levels of alpha; a label drawing from the emptied page's new glyphs
    // would differ by up to 255.
    QVERIFY2(largestDifference <= 32, qPrintable(QString::number(largestDifference)));
}

QTEST_MAIN(ShapedLabelTest)
#include "tst_shapedlabel.moc"

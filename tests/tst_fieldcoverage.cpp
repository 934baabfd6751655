// The coverage measurement's own arithmetic: the shader's sampling and
// threshold as the GL and font.frag define them, and the baked fields put
// where FreeType draws the same glyphs, at the fields' size and scaled.
#include "BakedFields.h"
#include "DirectRendering.h"
#include "GlyphComparison.h"
#include "ShaderCoverage.h"
#include "TestFonts.h"
#include "text/FontDescriptor.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>

namespace {

using testfonts::openSans;

QImage twoByTwo(uchar topLeft, uchar topRight, uchar bottomLeft, uchar bottomRight)
{
    QImage image(2, 2, QImage::Format_Grayscale8);
    image.scanLine(0)[0] = topLeft;
    image.scanLine(0)[1] = topRight;
    image.scanLine(1)[0] = bottomLeft;
    image.scanLine(1)[1] = bottomRight;
    return image;
}

// A constant of font.frag, "const float NAME = VALUE;"; NaN when missing.
float shaderConstant(const QString &source, const QString &name)
{
    const QRegularExpression declaration("const float " + name + " = ([0-9.]+);");
    const QRegularExpressionMatch match = declaration.match(source);
    return match.hasMatch() ? match.captured(1).toFloat() : std::nanf("");
}

// The descriptor's base, read here apart from BakedFields.
int descriptorBase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression base(QStringLiteral("\\ncommon [^\\n]* base=(\\d+)"));
    const QRegularExpressionMatch match = base.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

double meanError(const DirectRendering::Bitmap &reference, const PlacedField &field, int size)
{
    const GlyphComparison comparison(reference, field, size);
    return comparison.errorSum() / comparison.pixelCount();
}

} // namespace

class FieldCoverageTest : public QObject
{
    Q_OBJECT

private slots:
    void samplingWeighsTheNearestTexels_data();
    void samplingWeighsTheNearestTexels();
    void coverageUsesTheShadersThresholds();
    void bakedFieldsLieOnFreeTypesGlyphs_data();
    void bakedFieldsLieOnFreeTypesGlyphs();
    void pixelCentresSampleTheField_data();
    void pixelCentresSampleTheField();
};

// The GL's linear filter: a texel centre gives the texel, a point between
// centres the weighted mean, and beyond the edge the edge's texels.
void FieldCoverageTest::samplingWeighsTheNearestTexels_data()
{
    QTest::addColumn<QPointF>("texel");
    QTest::addColumn<float>("expected");
    QTest::newRow("top-left centre") << QPointF(0.5, 0.5) << 0.0f;
    QTest::newRow("bottom-right centre") << QPointF(1.5, 1.5) << 204.0f;
    QTest::newRow("between all four") << QPointF(1.0, 1.0) << (0.0f + 255 + 51 + 204) / 4;
    QTest::newRow("a quarter along the top") << QPointF(0.75, 0.5) << 255.0f / 4;
    QTest::newRow("left of the image") << QPointF(-3.0, 1.5) << 51.0f;
    QTest::newRow("below the image") << QPointF(1.5, 7.0) << 204.0f;
}

void FieldCoverageTest::samplingWeighsTheNearestTexels()
{
    QFETCH(QPointF, texel);
    QFETCH(float, expected);
    const QImage field = twoByTwo(0, 255, 51, 204);
    QVERIFY(qAbs(ShaderCoverage::sample(field, texel) - expected / 255.0f) < 1e-6f);
}

// Full coverage up to the outline's distance, none past the fade, half in
// the fade's middle: the constants read from the shader itself.
void FieldCoverageTest::coverageUsesTheShadersThresholds()
{
    QFile file(QStringLiteral(":/Assets/Shaders/font.frag"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(file.readAll());
    const float width = shaderConstant(source, QStringLiteral("width"));
    const float edge = shaderConstant(source, QStringLiteral("edge"));
    QVERIFY(width > 0.0f && edge > 0.0f);
    QCOMPARE(ShaderCoverage::coverage(1.0f), 1.0f);
    QCOMPARE(ShaderCoverage::coverage(1.0f - width + 1e-4f), 1.0f);
    QCOMPARE(ShaderCoverage::coverage(1.0f - width - edge - 1e-4f), 0.0f);
    QVERIFY(qAbs(ShaderCoverage::coverage(1.0f - width - edge / 2) - 0.5f) < 1e-4f);
    QCOMPARE(ShaderCoverage::coverage(0.0f), 0.0f);
}

void FieldCoverageTest::bakedFieldsLieOnFreeTypesGlyphs_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("size");
    for (const QChar character : {QChar('S'), QChar('g'), QChar('H'), QChar('4')})
        for (const int size : {58, 116, 232})
            QTest::addRow("%c at %d px", character.toLatin1(), size) << character << size;
}

// Moved by a field pixel in any direction, the field lies further from
// FreeType's rendering than where the labels put it: a wrong offset, base,
// scale or direction of y would move the best fit away from there.
void FieldCoverageTest::bakedFieldsLieOnFreeTypesGlyphs()
{
    QFETCH(QChar, character);
    QFETCH(int, size);
    const QString descriptor = QStringLiteral(":/Assets/Fonts/Candara.fnt");
    const QString atlasPath = QStringLiteral(":/Assets/Fonts/Candara.png");
    QString error;
    const std::optional<BakedFields> baked = BakedFields::read(descriptor, atlasPath, &error);
    QVERIFY2(baked && baked->has(character), qPrintable(error));
    const std::unique_ptr<DirectRendering> direct = DirectRendering::open(openSans, &error);
    QVERIFY2(direct, qPrintable(error));
    const std::optional<DirectRendering::Bitmap> reference =
        direct->render(direct->glyphIndex(character.unicode()), size, &error);
    QVERIFY2(reference && !reference->coverage.isNull(), qPrintable(error));

    const double placed = meanError(*reference, baked->field(character), size);
    const Glyph glyph = FontDescriptor::read(descriptor, FontDescriptor::Latin).value(character);
    const int base = descriptorBase(descriptor);
    QVERIFY(glyph.width > 0 && base > 0);
    const QImage alpha = PlacedField::alphaChannel(QImage(atlasPath));
    const QRect texels(glyph.x, glyph.y, glyph.width, glyph.height);
    const QPointF corner(glyph.xOffset, glyph.yOffset - base);
    for (const QPointF by : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        const double away = meanError(*reference, PlacedField(alpha, texels, corner + by), size);
        QVERIFY2(placed < away, qPrintable(QStringLiteral("placed %1, moved by (%2, %3) %4")
                                               .arg(placed)
                                               .arg(by.x())
                                               .arg(by.y())
                                               .arg(away)));
    }
}

// A row of four texels above the baseline, drawn with no ink to compare
// with: at the fields' own size each output pixel's centre is a texel's
// centre; at twice the size, the centres fall a quarter of a texel either
// side of them.
void FieldCoverageTest::pixelCentresSampleTheField_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QVector<float>>("fields");
    const float a = 255, b = 128, c = 115, d = 0;
    QTest::newRow("58 px") << 58 << QVector<float>{a, b, c, d};
    QTest::newRow("116 px") << 116
                            << QVector<float>{a,
                                              0.75f * a + 0.25f * b,
                                              0.25f * a + 0.75f * b,
                                              0.75f * b + 0.25f * c,
                                              0.25f * b + 0.75f * c,
                                              0.75f * c + 0.25f * d,
                                              0.25f * c + 0.75f * d,
                                              d};
}

void FieldCoverageTest::pixelCentresSampleTheField()
{
    QFETCH(int, size);
    QFETCH(QVector<float>, fields);
    QImage row(4, 1, QImage::Format_Grayscale8);
    const uchar texels[] = {255, 128, 115, 0};
    std::copy(texels, texels + 4, row.scanLine(0));
    const PlacedField field(row, row.rect(), QPointF(0, -1));
    const GlyphComparison comparison(DirectRendering::Bitmap(), field, size);
    const int scale = size / 58;
    QCOMPARE(comparison.area(), QRect(0, -scale, 4 * scale, scale));
    for (int x = 0; x < fields.size(); ++x) {
        const float expected = ShaderCoverage::coverage(fields[x] / 255.0f);
        QVERIFY2(qAbs(comparison.drawn(x, scale - 1) - expected) < 1e-5f,
                 qPrintable(QString::number(x)));
        QCOMPARE(comparison.reference(x, 0), 0.0f);
        QVERIFY(qAbs(comparison.error(x, scale - 1) - expected) < 1e-5f);
    }
}

QTEST_GUILESS_MAIN(FieldCoverageTest)
#include "tst_fieldcoverage.moc"

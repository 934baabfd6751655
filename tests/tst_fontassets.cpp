/*
 * Parses each font's .fnt text into CharBox entries and holds them against fixed expectations and
 * against the pixels of the matching .png. readChars takes the count from the header and passes
 * the tokens of each line to charBox; the pixel tests then walk inward from a side of the box
 * through boxPoint, reading alpha as distance from the glyph's outline. The tests share no state:
 * each one loads its resources again, so they can run in any order or alone.
 */
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

// Checks the committed font descriptors and distance-field atlases as the
// viewer reads them: the descriptor lines by position, the atlas as RGBA.

namespace {

// The fields of one "char" line, taken by position.
struct CharBox
{
    int id;
    // Position and size in atlas pixels, including the padding around the ink. A glyph without a
    // picture has an empty box, which the geometry and padding tests skip.
    QRect box;
    int xoffset;
    int yoffset;
    int xadvance;
};

constexpr int atlasSize = 512;
// Width in pixels of the margin between a box's edge and the ink.
constexpr int padding = 8;
// The alpha value on the glyph's outline: pixels at or above it count as ink, pixels below it as
// the surrounding field.
constexpr int outline = 128;

// A file that cannot be opened and a file with no bytes both give an empty array, so callers need
// only one check.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString descriptorPath(const QString &font)
{
    return ":/Assets/Fonts/" + font + ".fnt";
}

QImage atlas(const QString &font)
{
    // ARGB32 is not premultiplied, so the colour of faint pixels survives unchanged for the test
    // that compares it. A missing image stays null through the conversion.
    return QImage(":/Assets/Fonts/" + font + ".png").convertToFormat(QImage::Format_ARGB32);
}

// Split at LF only, so every line keeps its CR, as the viewer does.
QStringList descriptorLines(const QString &font)
{
    // Latin-1 maps every byte to one character, so decoding cannot fail. Text that ends in LF
    // yields one more, empty, entry at the end of the list.
    return QString::fromLatin1(readResource(descriptorPath(font))).split(QLatin1Char('\n'));
}

int fieldValue(const QString &token)
{
    // For "count=98\r" the part after the sign is "98\r", and toInt ignores the trailing CR and
    // gives 98. A token without "=" is parsed whole, since indexOf returns -1 and mid starts at 0;
    // text that is no number gives 0.
    return token.mid(token.indexOf(QLatin1Char('=')) + 1).toInt();
}

// Line 4 is "chars count=N", its parts separated by single spaces.
int charCount(const QStringList &lines)
{
    // With -1 for a text that is too short, the loop in readChars does not run and its result is
    // empty.
    return lines.size() < 4 ? -1 : fieldValue(lines.at(3).split(QLatin1Char(' ')).value(1));
}

QStringList tokens(const QString &line)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    // A run of blanks counts as one separator, so padded columns parse correctly, and the CR at
    // the end of the line disappears because it is whitespace too.
    return line.split(whitespace, Qt::SkipEmptyParts);
}

// Expects the tokens of a whole line: the keyword at 0, the id at 1, the box at 2 to 5, then
// offsets and advance. The key names are not looked at, so a change in the order of the fields
// would give wrong values without an error.
CharBox charBox(const QStringList &t)
{
    auto field = [&t](int i) { return fieldValue(t.value(i)); };
    return {field(1), QRect(field(2), field(3), field(4), field(5)), field(6), field(7), field(8)};
}

// Lines 5 to N + 4; empty when a line there is not a whole char line.
QVector<CharBox> readChars(const QString &font)
{
    const QStringList lines = descriptorLines(font);
    const int count = charCount(lines);
    QVector<CharBox> chars;
    for (int i = 4; i < 4 + count; ++i) {
        const QStringList t = tokens(lines.value(i));
        // One bad line discards all the entries read so far. A test that merely loops over the
        // result must therefore check that it is not empty, or it would pass without looking at
        // anything.
        if (t.size() < 9 || t.at(0) != QLatin1String("char"))
            return {};
        chars.append(charBox(t));
    }
    return chars;
}

// Both ends are included: idRange(32, 127) holds 96 ids.
QVector<int> idRange(int first, int last)
{
    QVector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

// A pixel of a glyph box, `depth` pixels in from `side` and `along` pixels
// along that side.
QPoint boxPoint(const QRect &box, const QString &side, int depth, int along)
{
    if (side == QLatin1String("left"))
        return QPoint(box.left() + depth, box.top() + along);
    // QRect::right() is x + width - 1, so depth 0 is the outermost column of pixels here just as
    // it is on the left. For x = 100 and width = 40 that column is 139.
    if (side == QLatin1String("right"))
        return QPoint(box.right() - depth, box.top() + along);
    if (side == QLatin1String("top"))
        return QPoint(box.left() + along, box.top() + depth);
    // Any name other than the three above is taken as the bottom.
    return QPoint(box.left() + along, box.bottom() - depth);
}

bool isVertical(const QString &side)
{
    return side == QLatin1String("left") || side == QLatin1String("right");
}

int sideLength(const QRect &box, const QString &side)
{
    return isVertical(side) ? box.height() : box.width();
}

// Alpha across the middle of the box, from `side` to the centre.
QVector<int> middleProfile(const QImage &image, const QRect &box, const QString &side)
{
    // The extent at right angles to the side. Halving rounds down, so a box 41 wide gives 20
    // samples, and an empty box gives none.
    const int across = isVertical(side) ? box.width() : box.height();
    QVector<int> alphas;
    for (int depth = 0; depth < across / 2; ++depth)
        alphas.append(qAlpha(image.pixel(boxPoint(box, side, depth, sideLength(box, side) / 2))));
    return alphas;
}

// The largest alpha on the line parallel to `side`, `depth` pixels in.
int maxAlphaAtDepth(const QImage &image, const QRect &box, const QString &side, int depth)
{
    int result = 0;
    for (int along = 0; along < sideLength(box, side); ++along)
        result = qMax(result, qAlpha(image.pixel(boxPoint(box, side, depth, along))));
    return result;
}

// Depth of the first pixel of ink, alpha 128 or more.
int firstInkDepth(const QVector<int> &alphas)
{
    // When no pixel reaches 128 this is the size of the list, which is not a valid index into it.
    return int(std::find_if(alphas.begin(), alphas.end(), [](int a) { return a >= outline; }) -
               alphas.begin());
}

// Where alpha crosses 128 between the pixels at inside - 1 and inside.
double outlineDepth(const QVector<int> &alphas, int inside)
{
    // Linear interpolation between two neighbours. With inside = 8 and alphas 120 and 133 the
    // result is 7 + 8 / 13, about 7.6. It needs inside >= 1 and two different alphas; a result of
    // firstInkDepth that lies within the list, past index 0, meets both, as the first alpha is
    // below 128 and the second is not.
    return inside - 1 +
           double(outline - alphas[inside - 1]) / (alphas[inside] - alphas[inside - 1]);
}

QString describe(const CharBox &c)
{
    return QString("id %1 at %2,%3 %4x%5")
        .arg(c.id)
        .arg(c.box.x())
        .arg(c.box.y())
        .arg(c.box.width())
        .arg(c.box.height());
}

// Qt Test calls the slot with the suffix _data before the test itself, so each test that uses
// these rows runs once per font.
void addFontRows()
{
    QTest::addColumn<QString>("font");
    for (const char *font : {"Candara", "CyrillicSans", "fireflysung"})
        QTest::newRow(font) << QString(font);
}

} // namespace

class FontAssetsTest : public QObject
{
    Q_OBJECT

private slots:
    void resourceOpens_data();
    void resourceOpens();
    void descriptorIsAsciiWithCrLf_data() { addFontRows(); }
    void descriptorIsAsciiWithCrLf();
    void pageNamesTheAtlas_data() { addFontRows(); }
    void pageNamesTheAtlas();
    void charLinesHaveTheIds_data();
    void charLinesHaveTheIds();
    void boxesLieInsideTheAtlas_data() { addFontRows(); }
    void boxesLieInsideTheAtlas();
    void boxesKeepAGap_data() { addFontRows(); }
    void boxesKeepAGap();
    void boxesAreNoTallerThanTheLimit_data();
    void boxesAreNoTallerThanTheLimit();
    void chineseGlyphsEndAboveTheModels();
    void advanceIsUniform_data();
    void advanceIsUniform();
    void cyrillicZeroIsTheDigit();
    void kerningsReferToChars_data() { addFontRows(); }
    void kerningsReferToChars();
    void atlasIsRgba_data() { addFontRows(); }
    void atlasIsRgba();
    void colourIsWhiteWhereTheFieldReaches_data() { addFontRows(); }
    void colourIsWhiteWhereTheFieldReaches();
    void fieldFallsLinearlyOutsideTheOutline_data();
    void fieldFallsLinearlyOutsideTheOutline();
    void paddingHoldsFieldButNoInk_data() { addFontRows(); }
    void paddingHoldsFieldButNoInk();
};

void FontAssetsTest::resourceOpens_data()
{
    QTest::addColumn<QString>("path");
    for (const char *font : {"Candara", "CyrillicSans", "fireflysung"}) {
        for (const char *extension : {".fnt", ".png"}) {
            const QString path = QString(":/Assets/Fonts/") + font + extension;
            QTest::newRow(qPrintable(path)) << path;
        }
    }
}

void FontAssetsTest::resourceOpens()
{
    QFETCH(QString, path);
    QVERIFY2(!readResource(path).isEmpty(), qPrintable(path));
}

void FontAssetsTest::descriptorIsAsciiWithCrLf()
{
    QFETCH(QString, font);
    const QByteArray text = readResource(descriptorPath(font));
    // This must come first: with LF as the last byte, a CR found in the loop always has a byte
    // after it, and text.at(i + 1) stays in range.
    QVERIFY(text.endsWith("\r\n"));
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        // Where char is signed, bytes from 128 up are negative and would pass the comparison
        // without the cast.
        QVERIFY2(uchar(c) < 128, qPrintable(QString("non-ASCII byte at %1").arg(i)));
        if (c == '\n')
            QVERIFY2(i > 0 && text.at(i - 1) == '\r', qPrintable(QString("bare LF at %1").arg(i)));
        if (c == '\r')
            QVERIFY2(text.at(i + 1) == '\n', qPrintable(QString("bare CR at %1").arg(i)));
    }
}

void FontAssetsTest::pageNamesTheAtlas()
{
    QFETCH(QString, font);
    // The expected text ends in CR because descriptorLines leaves it on the line.
    QCOMPARE(descriptorLines(font).value(2), QString("page id=0 file=\"%1.png\"\r").arg(font));
}

void FontAssetsTest::charLinesHaveTheIds_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QVector<int>>("ids");
    QTest::newRow("Candara") << "Candara" << QVector<int>{0, 10} + idRange(32, 127);
    QTest::newRow("CyrillicSans") << "CyrillicSans" << QVector<int>{0, 10} + idRange(32, 126);
    QTest::newRow("fireflysung") << "fireflysung"
                                 << QVector<int>{0,     32,    19990, 20113, 20320, 22238,
                                                 22909, 23478, 26441, 30028, 65281, 65292};
}

void FontAssetsTest::charLinesHaveTheIds()
{
    QFETCH(QString, font);
    QFETCH(QVector<int>, ids);
    const QStringList lines = descriptorLines(font);
    QCOMPARE(charCount(lines), ids.size());
    QVector<int> read;
    for (const CharBox &c : readChars(font))
        read.append(c.id);
    // Compares the order as well as the values, so a missing, repeated or swapped id fails.
    QCOMPARE(read, ids);
    QVERIFY2(tokens(lines.value(4 + ids.size())).value(0) != QLatin1String("char"),
             "more char lines than the count says");
}

void FontAssetsTest::boxesLieInsideTheAtlas()
{
    QFETCH(QString, font);
    const QVector<CharBox> chars = readChars(font);
    QVERIFY(!chars.isEmpty());
    const QRect area(0, 0, atlasSize, atlasSize);
    for (const CharBox &c : chars) {
        // QRect also calls a box with a negative size empty, so without this check such a box
        // would slip through the next one.
        QVERIFY2(c.box.width() >= 0 && c.box.height() >= 0, qPrintable(describe(c)));
        QVERIFY2(c.box.isEmpty() || area.contains(c.box), qPrintable(describe(c)));
    }
}

void FontAssetsTest::boxesKeepAGap()
{
    QFETCH(QString, font);
    const QVector<CharBox> chars = readChars(font);
    QVERIFY(!chars.isEmpty());
    for (int i = 0; i < chars.size(); ++i) {
        // Growing one box by a pixel on each side demands at least one free pixel between
        // neighbours. If a box ends at x = 19, the next may start at 21 but not at 20. One
        // direction is enough, so each pair is tested once.
        const QRect grown = chars[i].box.adjusted(-1, -1, 1, 1);
        for (int j = i + 1; j < chars.size(); ++j) {
            if (chars[i].box.isEmpty() || chars[j].box.isEmpty())
                continue;
            QVERIFY2(!grown.intersects(chars[j].box),
                     qPrintable(describe(chars[i]) + " touches " + describe(chars[j])));
        }
    }
}

void FontAssetsTest::boxesAreNoTallerThanTheLimit_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("limit");
    QTest::newRow("Candara") << "Candara" << 83;
    QTest::newRow("CyrillicSans") << "CyrillicSans" << 75;
    QTest::newRow("fireflysung") << "fireflysung" << 73;
}

void FontAssetsTest::boxesAreNoTallerThanTheLimit()
{
    QFETCH(QString, font);
    QFETCH(int, limit);
    const QVector<CharBox> chars = readChars(font);
    QVERIFY(!chars.isEmpty());
    // The height includes the padding above and below, so a limit of 83 leaves at most 67 pixels
    // for the ink.
    for (const CharBox &c : chars)
        QVERIFY2(c.box.height() <= limit, qPrintable(describe(c)));
}

// The labels sit above the models; a glyph reaching lower would cut into them.
void FontAssetsTest::chineseGlyphsEndAboveTheModels()
{
    const QVector<CharBox> chars = readChars("fireflysung");
    QVERIFY(!chars.isEmpty());
    for (const CharBox &c : chars)
        QVERIFY2(c.yoffset + c.box.height() <= 74, qPrintable(describe(c)));
}

void FontAssetsTest::advanceIsUniform_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<int>("lastId");
    QTest::newRow("CyrillicSans, printable ids") << "CyrillicSans" << 32 << 126;
    QTest::newRow("fireflysung, full-width characters") << "fireflysung" << 19990 << 65292;
}

void FontAssetsTest::advanceIsUniform()
{
    QFETCH(QString, font);
    QFETCH(int, firstId);
    QFETCH(int, lastId);
    QVector<int> advances;
    for (const CharBox &c : readChars(font)) {
        // The range leaves out ids whose advance may differ, such as 0 and 10 in CyrillicSans and
        // 0 and 32 in fireflysung.
        if (c.id >= firstId && c.id <= lastId)
            advances.append(c.xadvance);
    }
    QVERIFY(!advances.isEmpty());
    QVERIFY(advances.front() > 0);
    for (int advance : advances)
        QCOMPARE(advance, advances.front());
}

// The Cyrillic table draws the digit 0 under id 0 as well as under id 48.
void FontAssetsTest::cyrillicZeroIsTheDigit()
{
    const QVector<CharBox> chars = readChars("CyrillicSans");
    QVERIFY(chars.size() > 48);
    const CharBox zero = chars.front();
    const auto digit =
        std::find_if(chars.begin(), chars.end(), [](const CharBox &c) { return c.id == '0'; });
    QVERIFY(digit != chars.end());
    QCOMPARE(zero.id, 0);
    // Only the sizes have to agree, because the two ids may have their pictures in different
    // places in the atlas.
    QCOMPARE(zero.box.size(), digit->box.size());
    QCOMPARE(QList<int>({zero.xoffset, zero.yoffset, zero.xadvance}),
             QList<int>({digit->xoffset, digit->yoffset, digit->xadvance}));
    const QImage image = atlas("CyrillicSans");
    QCOMPARE(image.copy(zero.box), image.copy(digit->box));
}

void FontAssetsTest::kerningsReferToChars()
{
    QFETCH(QString, font);
    const QStringList lines = descriptorLines(font);
    // Index of the line after the last char line: 4 + 97 = 101 for CyrillicSans.
    const int afterChars = 4 + charCount(lines);
    const QStringList header = tokens(lines.value(afterChars));
    QCOMPARE(header.value(0), QString("kernings"));
    QVector<int> ids;
    for (const CharBox &c : readChars(font))
        ids.append(c.id);
    const int count = fieldValue(header.value(1));
    for (int i = afterChars + 1; i <= afterChars + count; ++i) {
        const QStringList t = tokens(lines.value(i));
        // A line past the end gives an empty keyword and the test returns here, so lines.at(i)
        // below stays in range.
        QCOMPARE(t.value(0), QString("kerning"));
        QVERIFY2(ids.contains(fieldValue(t.value(1))) && ids.contains(fieldValue(t.value(2))),
                 qPrintable(lines.at(i)));
        QVERIFY2(fieldValue(t.value(3)) != 0, qPrintable(lines.at(i)));
    }
    // Only the empty piece behind the final LF may follow the last kerning; even a line holding
    // just a CR would fail.
    QCOMPARE(lines.value(afterChars + count + 1), QString());
}

void FontAssetsTest::atlasIsRgba()
{
    QFETCH(QString, font);
    const QByteArray png = readResource(":/Assets/Fonts/" + font + ".png");
    // The IHDR chunk: bit depth at byte 24, colour type (6 = RGBA) at byte 25.
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    // The signature takes 8 bytes, the chunk's length and type 8, width and height 8 more, which
    // puts the bit depth at byte 24. The raw bytes are read because a palette image with
    // transparency also reports an alpha channel once loaded.
    QCOMPARE(int(png.at(24)), 8);
    QCOMPARE(int(png.at(25)), 6);
    const QImage image = QImage::fromData(png);
    QCOMPARE(image.size(), QSize(atlasSize, atlasSize));
    QVERIFY(image.hasAlphaChannel());
}

void FontAssetsTest::colourIsWhiteWhereTheFieldReaches()
{
    QFETCH(QString, font);
    const QImage image = atlas(font);
    QVERIFY(!image.isNull());
    int reached = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const QRgb expected = qAlpha(pixel) > 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            QVERIFY2((pixel & RGB_MASK) == (expected & RGB_MASK),
                     qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
            reached += qAlpha(pixel) > 0;
        }
    }
    // An atlas that is transparent and black throughout would pass the loop, so some pixel must
    // have been reached.
    QVERIFY(reached > 0);
}

void FontAssetsTest::fieldFallsLinearlyOutsideTheOutline_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("side");
    // The ids are cast to int because Qt Test requires the type of each value to match its column.
    QTest::newRow("Candara H, left stem") << "Candara" << int('H') << "left";
    QTest::newRow("Candara H, right stem") << "Candara" << int('H') << "right";
    QTest::newRow("Candara hyphen, top") << "Candara" << int('-') << "top";
    QTest::newRow("Candara hyphen, bottom") << "Candara" << int('-') << "bottom";
    QTest::newRow("CyrillicSans En (id 77), left stem") << "CyrillicSans" << 77 << "left";
    QTest::newRow("CyrillicSans En (id 77), right stem") << "CyrillicSans" << 77 << "right";
    QTest::newRow("fireflysung hui (id 22238), left stroke") << "fireflysung" << 22238 << "left";
    QTest::newRow("fireflysung hao (id 22909), right stroke") << "fireflysung" << 22909 << "right";
}

// Across the padding the field rises by 128/spread per pixel, spread being 10,
// meets 128 at the outline 8 px in (a little more where the ink's extreme lies
// off the middle line), and keeps rising inside the stroke.
void FontAssetsTest::fieldFallsLinearlyOutsideTheOutline()
{
    QFETCH(QString, font);
    QFETCH(int, id);
    QFETCH(QString, side);
    const QVector<CharBox> chars = readChars(font);
    const auto found =
        std::find_if(chars.begin(), chars.end(), [id](const CharBox &c) { return c.id == id; });
    QVERIFY(found != chars.end());
    const QVector<int> alphas = middleProfile(atlas(font), found->box, side);
    const int inside = firstInkDepth(alphas);
    // Besides placing the outline, this keeps the divisor inside - 1 below at 7 or more.
    QVERIFY2(inside >= padding && inside <= padding + 1, qPrintable(QString::number(inside)));
    for (int i = 1; i < inside; ++i)
        QVERIFY2(alphas[i] - alphas[i - 1] >= 11 && alphas[i] - alphas[i - 1] <= 14,
                 qPrintable(QString("step %1: %2 to %3").arg(i).arg(alphas[i - 1]).arg(alphas[i])));
    // The mean rise over the padding. For alphas from 32 at depth 0 to 122 at depth 7 it is 90 /
    // 7, about 12.9, and 128 / 12.9 gives a reach of about 10 pixels.
    const double slope = double(alphas[inside - 1] - alphas[0]) / (inside - 1);
    const double edge = outlineDepth(alphas, inside);
    // If the step across the outline is no more than 14, one of its two pixels lies within 7 of
    // 128.
    QVERIFY2(qMin(outline - alphas[inside - 1], alphas[inside] - outline) <= 7,
             "no pixel near the outline is near 128");
    QVERIFY2(edge >= padding - 0.6 && edge <= padding + 1.2, qPrintable(QString::number(edge)));
    QVERIFY2(outline / slope >= 9.5 && outline / slope <= 10.7,
             qPrintable(QString("reaches 0 %1 px out").arg(outline / slope)));
    QVERIFY(*std::max_element(alphas.begin() + inside, alphas.end()) >= outline + 10);
}

// The outer 8 px of every box hold no ink, yet the field is still above 0 at
// the box's edge and the ink begins right after the padding.
void FontAssetsTest::paddingHoldsFieldButNoInk()
{
    QFETCH(QString, font);
    const QImage image = atlas(font);
    const QVector<CharBox> chars = readChars(font);
    QVERIFY(!chars.isEmpty());
    for (const CharBox &c : chars) {
        if (c.box.isEmpty())
            continue;
        for (const char *side : {"left", "right", "top", "bottom"}) {
            const QString where = describe(c) + ", " + side;
            for (int depth = 0; depth < padding; ++depth)
                QVERIFY2(maxAlphaAtDepth(image, c.box, side, depth) < outline, qPrintable(where));
            QVERIFY2(maxAlphaAtDepth(image, c.box, side, 0) > 0, qPrintable(where));
            // At about 12.8 per pixel, 96 is two and a half pixels short of the outline, so a box
            // with much wider margins than 8 fails here.
            QVERIFY2(maxAlphaAtDepth(image, c.box, side, padding - 1) >= 96, qPrintable(where));
        }
    }
}

// QImage decodes and reads pixels without a window system, so a core application is enough.
QTEST_GUILESS_MAIN(FontAssetsTest)
#include "tst_fontassets.moc"

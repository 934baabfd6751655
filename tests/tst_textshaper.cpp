// Shaping a label line: every script's glyphs and positions are those that
// Qt's own text layout gives the same font file, the runs of a line of
// several scripts each come from the font that has them, Arabic joins and
// reads right to left, a character that no font has is one placeholder, and
// the caret stands where Qt's layout puts its cursor.
#include "TestFonts.h"
#include "text/FontCollection.h"
#include "text/TextShaper.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>

namespace {

using namespace testfonts;

// The reference layout's pixel size: ours in em times this is compared.
constexpr qreal pixels = 32;
constexpr qreal tolerance = 1.0;

struct ReferenceGlyph
{
    quint32 glyph;
    QPointF position;
};

// Fractional advances, and a line that starts at 0 in either direction.
QTextOption referenceOption()
{
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    return option;
}

// A font of Qt's own, made from the file alone: no other font fills in.
QFont referenceFont(const QString &file)
{
    static QHash<QString, QString> families;
    if (!families.contains(file)) {
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        families.insert(file, names.isEmpty() ? QString() : names.first());
    }
    QFont font(families.value(file));
    font.setPixelSize(int(pixels));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Qt's shaping of `text` in the file's font, left to right on the line, in
// pixels from the line's start; y up from the baseline.
std::vector<ReferenceGlyph> referenceGlyphs(const QString &file, const QString &text)
{
    QTextLayout layout(text, referenceFont(file));
    QTextOption option = referenceOption();
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = line.glyphRuns();
    std::vector<std::vector<ReferenceGlyph>> runGlyphs;
    for (const QGlyphRun &run : runs) {
        std::vector<ReferenceGlyph> glyphs;
        for (int i = 0; i < run.glyphIndexes().size(); ++i) {
            const QPointF at = run.positions().at(i);
            glyphs.push_back({run.glyphIndexes().at(i), QPointF(at.x(), line.ascent() - at.y())});
        }
        // Qt lists a right-to-left run's glyphs in reading order.
        if (glyphs.size() > 1 && glyphs.front().position.x() > glyphs.back().position.x())
            std::reverse(glyphs.begin(), glyphs.end());
        if (!glyphs.empty())
            runGlyphs.push_back(std::move(glyphs));
    }
    std::sort(runGlyphs.begin(), runGlyphs.end(), [](const auto &a, const auto &b) {
        return a.front().position.x() < b.front().position.x();
    });
    std::vector<ReferenceGlyph> glyphs;
    for (const std::vector<ReferenceGlyph> &run : runGlyphs)
        glyphs.insert(glyphs.end(), run.begin(), run.end());
    return glyphs;
}

// The glyphs of one face that stand together on the line, and the part of
// the text they draw.
struct FaceRun
{
    const FontFace *face;
    std::vector<ShapedGlyph> glyphs;
    int firstCluster;
    int endCluster;
};

std::vector<FaceRun> faceRuns(const ShapedLine &line)
{
    std::vector<FaceRun> runs;
    for (const ShapedGlyph &glyph : line.glyphs) {
        if (runs.empty() || runs.back().face != glyph.face)
            runs.push_back({glyph.face, {}, glyph.cluster, glyph.cluster});
        runs.back().glyphs.push_back(glyph);
        runs.back().firstCluster = std::min(runs.back().firstCluster, glyph.cluster);
        runs.back().endCluster = std::max(runs.back().endCluster, glyph.cluster);
    }
    // A run ends where the text's next cluster begins.
    for (FaceRun &run : runs) {
        int end = int(line.text.size());
        for (const ShapedGlyph &glyph : line.glyphs) {
            if (glyph.cluster > run.endCluster)
                end = std::min(end, glyph.cluster);
        }
        run.endCluster = end;
    }
    return runs;
}

void compareWithReference(const FaceRun &run, const QString &text)
{
    QVERIFY(run.face);
    const std::vector<ReferenceGlyph> expected = referenceGlyphs(
        run.face->path(), text.mid(run.firstCluster, run.endCluster - run.firstCluster));
    QCOMPARE(run.glyphs.size(), expected.size());
    const qreal start = run.glyphs.front().x * pixels - expected.front().position.x();
    for (size_t i = 0; i < expected.size(); ++i) {
        const ShapedGlyph &glyph = run.glyphs[i];
        const QString where = QStringLiteral("glyph %1 of %2").arg(i).arg(run.face->familyName());
        QVERIFY2(
            glyph.glyph == expected[i].glyph,
            qPrintable(where +
                       QStringLiteral(": id %1, Qt's %2").arg(glyph.glyph).arg(expected[i].glyph)));
        const qreal x = glyph.x * pixels - start;
        QVERIFY2(
            qAbs(x - expected[i].position.x()) <= tolerance,
            qPrintable(where +
                       QStringLiteral(": x %1, Qt's %2").arg(x).arg(expected[i].position.x())));
        const qreal y = glyph.y * pixels;
        QVERIFY2(
            qAbs(y - expected[i].position.y()) <= tolerance,
            qPrintable(where +
                       QStringLiteral(": y %1, Qt's %2").arg(y).arg(expected[i].position.y())));
    }
}

} // namespace

class TestTextShaper : public QObject
{
    Q_OBJECT

private slots:
    void matchesQtShaping_data();
    void matchesQtShaping();
    void arabicJoinsRightToLeft();
    void arabicJoinsAcrossRuns();
    void hebrewReadsRightToLeft();
    void missingCharacterIsOnePlaceholder_data();
    void missingCharacterIsOnePlaceholder();
    void caretMatchesQtCursor_data();
    void caretMatchesQtCursor();
};

void TestTextShaper::matchesQtShaping_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("families");

    const QStringList all{dejaVu, lohit, loma, droid};
    QTest::newRow("Latin, kerned") << QStringList{dejaVu} << QStringLiteral("AVATAR, Type: WAVE")
                                   << QStringList{"DejaVu Sans"};
    QTest::newRow("Cyrillic") << QStringList{dejaVu} << QStringLiteral("Привет, мир")
                              << QStringList{"DejaVu Sans"};
    QTest::newRow("Greek") << QStringList{dejaVu} << QStringLiteral("Καλημέρα κόσμε")
                           << QStringList{"DejaVu Sans"};
    QTest::newRow("Chinese") << all << QStringLiteral("你好，世界")
                             << QStringList{"Droid Sans Fallback"};
    QTest::newRow("Japanese") << all << QStringLiteral("こんにちは、カタカナの世界")
                              << QStringList{"Droid Sans Fallback"};
    QTest::newRow("Arabic") << all << QStringLiteral("مرحبا بالعالم") << QStringList{"DejaVu Sans"};
    QTest::newRow("Hebrew") << all << QStringLiteral("שלום עולם") << QStringList{"DejaVu Sans"};
    // Levels nested two and three deep, which the runs' reordering undoes.
    QTest::newRow("numbers in Arabic")
        << all << QStringLiteral("العدد 123 و 45.6 هنا") << QStringList{"DejaVu Sans"};
    QTest::newRow("Arabic and numbers in English")
        << all << QStringLiteral("Say مرحبا 12 يا in 2 words") << QStringList{"DejaVu Sans"};
    QTest::newRow("Devanagari conjuncts")
        << all << QStringLiteral("नमस्ते क्षत्रिय द्वार") << QStringList{"Lohit Devanagari"};
    QTest::newRow("Thai") << all << QStringLiteral("สวัสดีครับ ภาษาไทย") << QStringList{"Loma"};
    QTest::newRow("mixed") << all << QStringLiteral("Привет, κόσμος, مرحبا, नमस्ते, 你好")
                           << QStringList{"DejaVu Sans", "Lohit Devanagari", "Droid Sans Fallback"};
}

void TestTextShaper::matchesQtShaping()
{
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    QFETCH(QStringList, families);
    SKIP_WITHOUT_FONTS(files);
    FontCollection fonts(files);
    const ShapedLine line = TextShaper(fonts).shape(text);
    QCOMPARE(line.text, text);

    const std::vector<FaceRun> runs = faceRuns(line);
    QStringList shownFamilies;
    for (const FaceRun &run : runs)
        shownFamilies.append(run.face ? run.face->familyName() : QStringLiteral("placeholder"));
    QCOMPARE(shownFamilies, families);
    float pen = 0.0f;
    for (const FaceRun &run : runs) {
        compareWithReference(run, text);
        for (const ShapedGlyph &glyph : run.glyphs)
            pen += glyph.advance;
    }
    QCOMPARE(line.advance, pen);
}

void TestTextShaper::arabicJoinsRightToLeft()
{
    SKIP_WITHOUT_FONTS(QStringList{dejaVu});
    // Every letter of the word joins a neighbour: none may keep its isolated form.
    const QString word = QStringLiteral("مرحبا");
    FontCollection fonts({dejaVu});
    const ShapedLine line = TextShaper(fonts).shape(word);
    QCOMPARE(int(line.glyphs.size()), word.size());
    for (int i = 0; i + 1 < int(line.glyphs.size()); ++i) {
        const ShapedGlyph &left = line.glyphs[size_t(i)];
        const ShapedGlyph &right = line.glyphs[size_t(i) + 1];
        QVERIFY(left.rightToLeft);
        QVERIFY2(left.cluster > right.cluster, "the word's first letter must stand rightmost");
        QVERIFY(left.x < right.x);
    }
    for (const ShapedGlyph &glyph : line.glyphs) {
        const std::vector<ReferenceGlyph> isolated =
            referenceGlyphs(dejaVu, word.mid(glyph.cluster, 1));
        QCOMPARE(isolated.size(), size_t(1));
        QVERIFY2(glyph.glyph != isolated.front().glyph,
                 qPrintable(QStringLiteral("letter %1 is isolated").arg(glyph.cluster)));
    }
}

// Letters join in reading order whatever their bidi levels, so a letter at
// a run's edge takes its form from the neighbour in the next run.
void TestTextShaper::arabicJoinsAcrossRuns()
{
    SKIP_WITHOUT_FONTS(QStringList{dejaVu});
    const QChar beh(0x0628);
    const QString joined = QString(3, beh);
    // Qt's glyphs of the joined word, leftmost first: final, medial, initial.
    const std::vector<ReferenceGlyph> forms = referenceGlyphs(dejaVu, joined);
    QCOMPARE(forms.size(), size_t(3));
    QVERIFY(forms[0].glyph != forms[1].glyph && forms[1].glyph != forms[2].glyph);

    // The middle letter sits in a left-to-right embedding: a run of its own.
    const QString embedded = QString(beh) + QChar(0x202A) + beh + QChar(0x202C) + beh;
    FontCollection fonts({dejaVu});
    const ShapedLine line = TextShaper(fonts).shape(embedded);
    const auto glyphOf = [&](int cluster) {
        const auto found =
            std::find_if(line.glyphs.begin(), line.glyphs.end(),
                         [&](const ShapedGlyph &glyph) { return glyph.cluster == cluster; });
        return found == line.glyphs.end() ? 0u : found->glyph;
    };
    QCOMPARE(glyphOf(0), forms[2].glyph);
    QCOMPARE(glyphOf(2), forms[1].glyph);
    QCOMPARE(glyphOf(4), forms[0].glyph);
}

void TestTextShaper::hebrewReadsRightToLeft()
{
    SKIP_WITHOUT_FONTS(QStringList{dejaVu});
    // A Latin word inside: the paragraph is right to left, the word itself is not.
    FontCollection fonts({dejaVu});
    const QString text = QStringLiteral("שלום Qt עולם");
    const ShapedLine line = TextShaper(fonts).shape(text);
    QCOMPARE(int(line.glyphs.size()), text.size());
    QCOMPARE(line.glyphs.back().cluster, 0);
    QCOMPARE(line.glyphs.front().cluster, text.size() - 1);
    const int q = int(text.indexOf(QLatin1Char('Q')));
    const auto glyphOf = [&](int cluster) {
        return *std::find_if(line.glyphs.begin(), line.glyphs.end(),
                             [&](const ShapedGlyph &glyph) { return glyph.cluster == cluster; });
    };
    QVERIFY(!glyphOf(q).rightToLeft);
    QVERIFY(glyphOf(q).x < glyphOf(q + 1).x);
    QVERIFY(glyphOf(0).rightToLeft);
    QVERIFY(glyphOf(q + 3).x < glyphOf(q).x);
}

void TestTextShaper::missingCharacterIsOnePlaceholder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("placeholderCluster");

    QTest::newRow("private use") << QStringList{dejaVu} << QStringLiteral("a\uE000b") << 1;
    QTest::newRow("surrogate pair") << QStringList{dejaVu} << QStringLiteral("a\U000F0000b") << 1;
    // Loma has no U+FFFD, which the unpaired surrogate becomes.
    QTest::newRow("unpaired surrogate")
        << QStringList{loma} << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << 1;
    QTest::newRow("in a right-to-left run")
        << QStringList{dejaVu} << QStringLiteral("ש\uE000ל") << 1;
}

void TestTextShaper::missingCharacterIsOnePlaceholder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    QFETCH(int, placeholderCluster);
    SKIP_WITHOUT_FONTS(files);
    FontCollection fonts(files);
    const ShapedLine line = TextShaper(fonts).shape(text);
    const auto placeholders = std::count_if(line.glyphs.begin(), line.glyphs.end(),
                                            [](const ShapedGlyph &glyph) { return !glyph.face; });
    QCOMPARE(placeholders, 1);
    const auto placeholder = std::find_if(line.glyphs.begin(), line.glyphs.end(),
                                          [](const ShapedGlyph &glyph) { return !glyph.face; });
    QCOMPARE(placeholder->cluster, placeholderCluster);
    QVERIFY(placeholder->advance > 0.3f);
    QCOMPARE(placeholder->glyph, 0u);
    // The glyphs on either side make room for it.
    for (size_t i = 0; i + 1 < line.glyphs.size(); ++i) {
        if (line.glyphs[i].face == nullptr || line.glyphs[i + 1].face == nullptr)
            QVERIFY(line.glyphs[i].x + line.glyphs[i].advance <= line.glyphs[i + 1].x + 1e-4f);
    }
}

void TestTextShaper::caretMatchesQtCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("left to right") << QStringLiteral("Type AV");
    QTest::newRow("right to left") << QStringLiteral("שלום עולם");
    QTest::newRow("Arabic") << QStringLiteral("مرحبا بكم");
}

void TestTextShaper::caretMatchesQtCursor()
{
    QFETCH(QString, text);
    SKIP_WITHOUT_FONTS(QStringList{dejaVu});
    FontCollection fonts({dejaVu});
    const ShapedLine line = TextShaper(fonts).shape(text);

    QTextLayout layout(text, referenceFont(dejaVu));
    QTextOption option = referenceOption();
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine reference = layout.createLine();
    layout.endLayout();
    for (int index = 0; index <= text.size(); ++index) {
        const qreal ours = line.caretX(index) * pixels;
        const qreal qt = reference.cursorToX(index);
        QVERIFY2(qAbs(ours - qt) <= tolerance,
                 qPrintable(QStringLiteral("caret %1: %2, Qt's %3").arg(index).arg(ours).arg(qt)));
    }
}

QTEST_MAIN(TestTextShaper)
#include "tst_textshaper.moc"

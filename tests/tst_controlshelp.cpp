// The help fits the window it shows in: every heading, input and effect laid
// out whole, each row once and in order under its device's heading, inside
// the window, off the caption and the split's labels,
// without overlap and at a legible size, and painted where the layout says;
// the short effects only where the full ones fit nowhere, and a window too
// small for either shows one note instead.
#include "TestFonts.h"
#include "TranslatedHelpRows.h"
#include "app/ControlsHelp.h"
#include "app/InterfaceLanguage.h"
#include "render/PassViews.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QtTest>

namespace {

using Layout = ControlsHelp::Layout;
using Role = ControlsHelp::Role;
using Text = ControlsHelp::Text;
using Rows = QVector<ControlsHelp::Row>;
using Language = InterfaceLanguage::Language;

// The rows of one language: the built-in English ones or a translation's.
Rows rowsIn(const QString &language)
{
    if (language == "ru")
        return russianHelpRows();
    if (language == "zh")
        return chineseHelpRows();
    return ControlsHelp::rows();
}

// The box of the widest of the captions of views 2 to 6 in `window`.
QRect widestCaptionArea(const QRect &window)
{
    QRect widest;
    for (int view = int(PassViews::View::Stencil); view <= int(PassViews::View::DistanceField);
         ++view) {
        const QRect area = PassViews::captionArea(PassViews::View(view), window);
        if (area.width() > widest.width())
            widest = area;
    }
    return widest;
}

// What the help keeps clear of: nothing, the widest caption, or the caption
// of the distance-field view with the split's two labels above it.
enum class Labels
{
    None,
    Caption,
    CaptionAndSplit
};

QVector<QRect> keptClear(const QRect &window, Labels labels)
{
    if (labels == Labels::None)
        return {};
    if (labels == Labels::Caption)
        return {widestCaptionArea(window)};
    OutlineStyle split;
    split.split = true;
    split.width = OutlineStyle::maximumWidth;
    // The divider where the house stands at the start, left of the middle.
    const std::array<QRect, 2> halves =
        PassViews::splitLabelAreas(window, split, window.left() + window.width() * 2 / 5);
    return {PassViews::captionArea(PassViews::View::DistanceField, window, split), halves[0],
            halves[1]};
}

// The line's box from its top left, measured here in the layout's font: its
// advance by the font's height. (QFontMetrics::boundingRect() adds up the
// glyphs' boxes and overstates the ink by pixels, so the painted pixels are
// checked against these boxes instead.)
QRect boxOf(const Layout &layout, const Text &text)
{
    const QFontMetrics metrics(text.role == Role::Heading ? layout.headingFont : layout.font);
    return QRect(text.topLeft, QSize(metrics.horizontalAdvance(text.text), metrics.height()));
}

// The lines of one role and row, top to bottom.
QStringList linesOf(const Layout &layout, Role role, int row)
{
    QVector<const Text *> lines;
    for (const Text &text : layout.texts) {
        if (text.role == role && text.row == row)
            lines << &text;
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Text *a, const Text *b) { return a->topLeft.y() < b->topLeft.y(); });
    QStringList texts;
    for (const Text *line : lines)
        texts << line->text;
    return texts;
}

// Whether `lines` are `text` cut into lines only where Unicode lets a line
// break, the spaces at each cut left out; the first fault, or an empty
// string.
QString miscut(const QStringList &lines, const QString &text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int at = 0;
    for (const QString &line : lines) {
        if (line.isEmpty() || !text.mid(at).startsWith(line))
            return QStringLiteral("\"%1\" is not the next part of \"%2\"").arg(line, text);
        at += line.size();
        while (at < text.size() && text[at].isSpace())
            ++at;
        breaks.setPosition(at);
        if (at < text.size() && !breaks.isAtBoundary())
            return QStringLiteral("\"%1\" breaks inside a word").arg(text);
    }
    return at == text.size() ? QString() : QStringLiteral("\"%1\" is cut short").arg(text);
}

bool startsDevice(const Rows &rows, int row)
{
    return row == 0 || rows[row].device != rows[row - 1].device;
}

// The heading that belongs over `row`: its device's name over the device's
// first row, the continued heading over any other.
QString headingFor(const Rows &rows, int row)
{
    const QString &device = rows[row].device;
    return startsDevice(rows, row) ? device : ControlsHelp::continuedHeading(device);
}

// The rows the headings stand over but those of a device's rows going on in
// another column, which misplacedHeading() checks instead.
QVector<int> headedDeviceStarts(const Layout &layout, const Rows &rows)
{
    QVector<int> starts;
    for (const Text &text : layout.texts) {
        if (text.role == Role::Heading && text.row >= 0 && text.row < rows.size() &&
            startsDevice(rows, text.row) && !starts.contains(text.row))
            starts << text.row;
    }
    std::sort(starts.begin(), starts.end());
    return starts;
}

QVector<int> deviceStarts(const Rows &rows)
{
    QVector<int> starts;
    for (int row = 0; row < rows.size(); ++row) {
        if (startsDevice(rows, row))
            starts << row;
    }
    return starts;
}

// The topmost line of the row's input, where the row starts; none where the
// row has no input.
const Text *rowStart(const Layout &layout, int row)
{
    const Text *start = nullptr;
    for (const Text &text : layout.texts) {
        if (text.role == Role::Input && text.row == row &&
            (!start || text.topLeft.y() < start->topLeft.y()))
            start = &text;
    }
    return start;
}

// The nearest heading line above `line` in its column, which it reads under.
const Text *headingAbove(const Layout &layout, const Text &line)
{
    const Text *nearest = nullptr;
    for (const Text &text : layout.texts) {
        if (text.role == Role::Heading && text.topLeft.x() == line.topLeft.x() &&
            text.topLeft.y() < line.topLeft.y() &&
            (!nearest || text.topLeft.y() > nearest->topLeft.y()))
            nearest = &text;
    }
    return nearest;
}

bool readsBefore(const Text &earlier, const Text &later)
{
    if (earlier.topLeft.x() != later.topLeft.x())
        return earlier.topLeft.x() < later.topLeft.x();
    return earlier.topLeft.y() < later.topLeft.y();
}

// Every row in the order of rows(), down each column and on into the next,
// under a heading of its own device; the first that is not, or an empty
// string.
QString misfiledRow(const Layout &layout, const Rows &rows)
{
    const Text *previous = nullptr;
    for (int row = 0; row < rows.size(); ++row) {
        const Text *start = rowStart(layout, row);
        const QString name = QStringLiteral("row %1").arg(row);
        if (!start)
            return name + " has no input";
        if (previous && !readsBefore(*previous, *start))
            return name + " reads before the row above it";
        const Text *heading = headingAbove(layout, *start);
        if (!heading || rows[heading->row].device != rows[row].device)
            return name + " is not under a heading of its device";
        previous = start;
    }
    return QString();
}

// Every heading's last line right above the row it names, its lines one
// under the other, and its text as headingFor() that row; the first that is
// not, or an empty string.
QString misplacedHeading(const Layout &layout, const Rows &rows)
{
    for (const Text &heading : layout.texts) {
        if (heading.role != Role::Heading)
            continue;
        if (heading.row < 0 || heading.row >= rows.size())
            return '"' + heading.text + "\" names no row";
        const Text *start = rowStart(layout, heading.row);
        const Text *last = start ? headingAbove(layout, *start) : nullptr;
        if (!last || last->row != heading.row || last->topLeft.x() != heading.topLeft.x())
            return '"' + heading.text + "\" is not right above the row it names";
        const QString cut =
            miscut(linesOf(layout, Role::Heading, heading.row), headingFor(rows, heading.row));
        if (!cut.isEmpty())
            return cut;
    }
    return QString();
}

// Every line's box inside the window, clear of `keepClear` and of every
// other line's box; the first failure, or an empty string.
QString misplacedLine(const Layout &layout, const QRect &window, const QVector<QRect> &keepClear)
{
    for (int i = 0; i < layout.texts.size(); ++i) {
        const QRect box = boxOf(layout, layout.texts[i]);
        const QString name = QStringLiteral("\"%1\"").arg(layout.texts[i].text);
        if (!window.contains(box))
            return name + " leaves the window";
        for (const QRect &label : keepClear) {
            if (box.intersects(label))
                return name + " covers a caption or a label";
        }
        for (int j = i + 1; j < layout.texts.size(); ++j) {
            if (box.intersects(boxOf(layout, layout.texts[j])))
                return name + " overlaps \"" + layout.texts[j].text + '"';
        }
    }
    return QString();
}

int pixelsWhere(const QImage &image, const QRect &box, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Against the grey scene below: text is lighter, the panel darker.
constexpr int sceneGrey = 128;
bool isLight(QRgb pixel)
{
    return qGray(pixel) > 150;
}
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 64;
}

QImage painted(ControlsHelp &help, const QSize &window, qreal ratio,
               const QVector<QRect> &keepClear)
{
    QImage image(window * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(sceneGrey, sceneGrey, sceneGrey));
    QPainter painter(&image);
    help.paint(painter, QRect(QPoint(), window), keepClear);
    return image;
}

QImage painted(const QSize &window, qreal ratio, const QVector<QRect> &keepClear)
{
    ControlsHelp help;
    return painted(help, window, ratio, keepClear);
}

const QVector<QSize> tableWindows = {{300, 300}, {340, 280}, {640, 400},
                                     {600, 500}, {512, 512}, {1920, 1080}};
const QSize tinyWindow(120, 90);

const QVector<Labels> allLabels = {Labels::None, Labels::Caption, Labels::CaptionAndSplit};

// Below 640 × 400 the table has no room between the split's labels and the
// caption, and the help shows its note instead.
const QVector<QSize> splitTableWindows = {{640, 400}, {600, 500}, {512, 512}, {1920, 1080}};

// The translations' rows, the Russian longer and the Chinese denser than the
// English, in the windows every language's table fits.
const QVector<QSize> translatedTableWindows = {{640, 400}, {512, 512}, {1920, 1080}};
const QVector<QSize> translatedSplitTableWindows = {{640, 400}, {512, 512}};
// Chinese breaks between any two characters and fits a smaller window, the
// longer Russian a larger one.
const QSize smallestChineseWindow(300, 250);
const QSize smallestRussianWindow(400, 300);
// The smallest window with the caption where the English table and every
// catalogue's fit, with the short effects; the translations' rows' shorter
// effects fit one as small, the longer Russian inputs one a little wider.
const QSize smallestWindow(300, 250);
const QSize smallestShortRussianWindow(320, 250);

void addWindowColumns()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<Labels>("labels");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("language");
}

void addWindowRows(const QVector<QSize> &windows, const QVector<qreal> &ratios,
                   const QVector<Labels> &kept, const QString &language = "en")
{
    for (const QSize &window : windows) {
        for (const Labels labels : kept) {
            const char *name = labels == Labels::None      ? ""
                               : labels == Labels::Caption ? " with caption"
                                                           : " with caption and split labels";
            for (qreal ratio : ratios) {
                QTest::addRow("%s %dx%d%s at ratio %g", qPrintable(language), window.width(),
                              window.height(), name, ratio)
                    << window << labels << ratio << language;
            }
        }
    }
}

// The checks of laysOutTheWholeTable() on `layout` of `rows`: the first
// fault, or an empty string.
QString misshapenTable(const Layout &layout, const Rows &rows)
{
    if (headedDeviceStarts(layout, rows) != deviceStarts(rows))
        return "not every device has one heading of its own";
    const QString misfiled = misfiledRow(layout, rows) + misplacedHeading(layout, rows);
    if (!misfiled.isEmpty())
        return misfiled;
    for (int row = 0; row < rows.size(); ++row) {
        const QString &effect = layout.shortEffects ? rows[row].shortEffect : rows[row].effect;
        const QString cut = miscut(linesOf(layout, Role::Input, row), rows[row].input) +
                            miscut(linesOf(layout, Role::Effect, row), effect);
        if (!cut.isEmpty())
            return cut;
    }
    return QString();
}

// The whole table of `rows`, legible and in place: the first fault, or an
// empty string.
QString faultOfTable(const Layout &layout, const Rows &rows, const QRect &area,
                     const QVector<QRect> &keepClear)
{
    if (qMin(layout.font.pixelSize(), layout.headingFont.pixelSize()) <
        ControlsHelp::legiblePixelSize)
        return "illegibly small";
    const QString misshapen = misshapenTable(layout, rows);
    return misshapen.isEmpty() ? misplacedLine(layout, area, keepClear) : misshapen;
}

// Whether the full effects of `rows` fit nowhere in `area`: laid out with
// no shorter effects to fall back on, they leave only the note.
bool fullEffectsFitNowhere(const QRect &area, const QVector<QRect> &keepClear, Rows rows)
{
    for (ControlsHelp::Row &row : rows)
        row.shortEffect = row.effect;
    const Layout layout = ControlsHelp::layout(area, keepClear, rows, Qt::LeftToRight);
    return layout.texts.size() == 1 && layout.texts.first().role == Role::Note;
}

} // namespace

Q_DECLARE_METATYPE(Labels)
Q_DECLARE_METATYPE(Language)

class ControlsHelpTest : public QObject
{
    Q_OBJECT

private slots:
    void laysOutTheWholeTable_data();
    void laysOutTheWholeTable();
    void laysOutEachCataloguesTable_data();
    void laysOutEachCataloguesTable();
    void tooSmallWindowShowsOneNote_data();
    void tooSmallWindowShowsOneNote();
    void paintsEveryLineOnItsPanel_data();
    void paintsEveryLineOnItsPanel();
    void paintsInTheLanguageInstalled();
    void mirrorsRightToLeft_data();
    void mirrorsRightToLeft();
};

void ControlsHelpTest::laysOutTheWholeTable_data()
{
    addWindowColumns();
    addWindowRows(tableWindows, {1}, {Labels::None, Labels::Caption});
    addWindowRows(splitTableWindows, {1}, {Labels::CaptionAndSplit});
    for (const QString language : {"ru", "zh"}) {
        addWindowRows(translatedTableWindows, {1}, {Labels::None, Labels::Caption}, language);
        addWindowRows(translatedSplitTableWindows, {1}, {Labels::CaptionAndSplit}, language);
    }
    addWindowRows({smallestChineseWindow}, {1}, {Labels::Caption}, "zh");
    addWindowRows({smallestRussianWindow}, {1}, {Labels::Caption}, "ru");
    for (const QString language : {"en", "zh"})
        addWindowRows({smallestWindow}, {1}, {Labels::Caption}, language);
    addWindowRows({smallestShortRussianWindow}, {1}, {Labels::Caption}, "ru");
}

void ControlsHelpTest::laysOutTheWholeTable()
{
    QFETCH(QSize, window);
    QFETCH(Labels, labels);
    QFETCH(QString, language);
    const QRect area(QPoint(), window);
    const QVector<QRect> keepClear = keptClear(area, labels);
    const Rows &rows = rowsIn(language);
    const Layout layout = ControlsHelp::layout(area, keepClear, rows, Qt::LeftToRight);

    const QString fault = faultOfTable(layout, rows, area, keepClear);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(layout.shortEffects, fullEffectsFitNowhere(area, keepClear, rows));
}

void ControlsHelpTest::laysOutEachCataloguesTable_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<Labels>("labels");
    // Where the full effects are known to fit; elsewhere the short ones
    // may stand in.
    QTest::addColumn<bool>("fullEffects");
    const QVector<std::pair<Language, const char *>> languages = {{Language::English, "English"},
                                                                  {Language::Russian, "Russian"},
                                                                  {Language::Chinese, "Chinese"}};
    for (const auto &[language, name] : languages) {
        QTest::addRow("%s %dx%d with caption", name, smallestWindow.width(),
                      smallestWindow.height())
            << language << smallestWindow << Labels::Caption << false;
        QTest::addRow("%s 640x400 with caption and split labels", name)
            << language << QSize(640, 400) << Labels::CaptionAndSplit << true;
        QTest::addRow("%s 512x512", name) << language << QSize(512, 512) << Labels::None << true;
    }
}

// The rows the program's own catalogues make, installed as the session's
// language: the whole table, and its short effects only where the full ones
// fit nowhere.
void ControlsHelpTest::laysOutEachCataloguesTable()
{
    QFETCH(Language, language);
    QFETCH(QSize, window);
    QFETCH(Labels, labels);
    QFETCH(bool, fullEffects);
    if (language == Language::Chinese)
        SKIP_WITHOUT_FONTS(testfonts::droid);
    const Rows english = ControlsHelp::rows();
    InterfaceLanguage speaking(language);
    speaking.install();
    const Rows rows = ControlsHelp::rows();
    if (language != Language::English)
        QVERIFY(rows.first().effect != english.first().effect);
    const QRect area(QPoint(), window);
    const QVector<QRect> keepClear = keptClear(area, labels);
    const Layout layout = ControlsHelp::layout(area, keepClear);

    const QString fault = faultOfTable(layout, rows, area, keepClear);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(layout.shortEffects, fullEffectsFitNowhere(area, keepClear, rows));
    if (fullEffects)
        QVERIFY(!layout.shortEffects);
}

void ControlsHelpTest::tooSmallWindowShowsOneNote_data()
{
    addWindowColumns();
    addWindowRows({tinyWindow}, {1}, allLabels);
}

void ControlsHelpTest::tooSmallWindowShowsOneNote()
{
    QFETCH(QSize, window);
    QFETCH(Labels, labels);
    const QRect area(QPoint(), window);
    const QVector<QRect> keepClear = keptClear(area, labels);
    const Layout layout = ControlsHelp::layout(area, keepClear);

    QCOMPARE(layout.texts.size(), 1);
    QCOMPARE(layout.texts.first().role, Role::Note);
    QVERIFY(!layout.texts.first().text.isEmpty());
    QVERIFY(layout.font.pixelSize() >= ControlsHelp::legiblePixelSize);
    const QString misplaced = misplacedLine(layout, area, keepClear);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

void ControlsHelpTest::paintsEveryLineOnItsPanel_data()
{
    addWindowColumns();
    addWindowRows(tableWindows + QVector<QSize>{tinyWindow}, {1, 2}, allLabels);
}

// Each line's box holds text lighter than the scene and panel darker than
// it, at the pixel ratio the image is painted at, and no text is painted
// outside the boxes but for a pixel of a glyph's overhang.
void ControlsHelpTest::paintsEveryLineOnItsPanel()
{
    QFETCH(QSize, window);
    QFETCH(Labels, labels);
    QFETCH(qreal, ratio);
    const QRect area(QPoint(), window);
    const QVector<QRect> keepClear = keptClear(area, labels);
    const Layout layout = ControlsHelp::layout(area, keepClear);
    QImage image = painted(window, ratio, keepClear);

    QVERIFY(!layout.texts.isEmpty());
    const auto inPixels = [ratio](const QRect &box) {
        return QRect(box.topLeft() * ratio, box.size() * ratio);
    };
    for (const Text &text : layout.texts) {
        const QRect pixels = inPixels(boxOf(layout, text));
        QVERIFY2(pixelsWhere(image, pixels, isLight) > 0,
                 qPrintable(QStringLiteral("no text painted for \"%1\"").arg(text.text)));
        QVERIFY2(pixelsWhere(image, pixels, isDark) > 0,
                 qPrintable(QStringLiteral("no panel under \"%1\"").arg(text.text)));
    }
    QPainter eraser(&image);
    for (const Text &text : layout.texts)
        eraser.fillRect(boxOf(layout, text).adjusted(-1, -1, 1, 1), Qt::black);
    eraser.end();
    QCOMPARE(pixelsWhere(image, image.rect(), isLight), 0);
}

// The help shown before the language changes keeps no table of the
// language before: painted again, it is the new language's.
void ControlsHelpTest::paintsInTheLanguageInstalled()
{
    const QSize window(512, 512);
    ControlsHelp shown;
    const QImage english = painted(shown, window, 1, {});
    InterfaceLanguage speaking(Language::Russian);
    speaking.install();
    const QImage russian = painted(window, 1, {});

    QVERIFY(russian != english);
    QCOMPARE(painted(shown, window, 1, {}), russian);
}

void ControlsHelpTest::mirrorsRightToLeft_data()
{
    addWindowColumns();
    addWindowRows({{340, 280}, {512, 512}}, {1}, {Labels::Caption});
    addWindowRows({{640, 400}}, {1}, {Labels::CaptionAndSplit}, "ru");
    addWindowRows({smallestChineseWindow}, {1}, {Labels::Caption}, "zh");
}

// Right to left, every line keeps its text and height and takes the place
// mirrored in the panel of its place left to right, so that the columns run
// from the right, each input stands right of its effect and its lines end
// at the cell's right edge.
void ControlsHelpTest::mirrorsRightToLeft()
{
    QFETCH(QSize, window);
    QFETCH(Labels, labels);
    QFETCH(QString, language);
    const QRect area(QPoint(), window);
    const QVector<QRect> keepClear = keptClear(area, labels);
    const Rows &rows = rowsIn(language);
    const Layout leftToRight = ControlsHelp::layout(area, keepClear, rows, Qt::LeftToRight);
    const Layout rightToLeft = ControlsHelp::layout(area, keepClear, rows, Qt::RightToLeft);

    QVERIFY(leftToRight.texts.size() > rows.size());
    QCOMPARE(rightToLeft.panel, leftToRight.panel);
    QCOMPARE(rightToLeft.texts.size(), leftToRight.texts.size());
    const QRect &panel = leftToRight.panel;
    for (int i = 0; i < leftToRight.texts.size(); ++i) {
        const QRect box = boxOf(leftToRight, leftToRight.texts[i]);
        const QRect mirrored(panel.x() + panel.width() - (box.x() - panel.x()) - box.width(),
                             box.y(), box.width(), box.height());
        QCOMPARE(rightToLeft.texts[i].text, leftToRight.texts[i].text);
        QCOMPARE(boxOf(rightToLeft, rightToLeft.texts[i]), mirrored);
    }
    for (int row = 0; row < rows.size(); ++row) {
        const Text *input = rowStart(rightToLeft, row);
        QVERIFY(input);
        for (const Text &text : rightToLeft.texts) {
            if (text.role == Role::Effect && text.row == row)
                QVERIFY(boxOf(rightToLeft, text).right() < boxOf(rightToLeft, *input).left());
        }
    }
    const QString misplaced = misplacedLine(rightToLeft, area, keepClear);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

QTEST_MAIN(ControlsHelpTest)
#include "tst_controlshelp.moc"

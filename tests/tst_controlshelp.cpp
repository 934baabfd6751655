// The help fits the window it shows in: every heading, input and effect laid
// out whole, each row once and in order under its device's heading, inside
// the window, off the caption and the split's labels,
// without overlap and at a legible size, and painted where the layout says;
// a window too small for that shows one note instead.
#include "app/ControlsHelp.h"
#include "render/PassViews.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

using Layout = ControlsHelp::Layout;
using Role = ControlsHelp::Role;
using Text = ControlsHelp::Text;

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

// The lines of one role and row, joined back into the text they came from.
QString joined(const Layout &layout, Role role, int row)
{
    QStringList lines;
    for (const Text &text : layout.texts) {
        if (text.role == role && text.row == row)
            lines << text.text;
    }
    return lines.join(' ');
}

bool startsDevice(int row)
{
    const QVector<ControlsHelp::Row> &rows = ControlsHelp::rows();
    return row == 0 || rows[row].device != rows[row - 1].device;
}

// The heading that belongs over `row`: its device's name over the device's
// first row, the continued heading over any other.
QString headingFor(int row)
{
    const QString &device = ControlsHelp::rows()[row].device;
    return startsDevice(row) ? device : ControlsHelp::continuedHeading(device);
}

bool isContinued(const Text &heading)
{
    const int row = heading.row;
    return row > 0 && row < ControlsHelp::rows().size() && !startsDevice(row) &&
           heading.text == headingFor(row);
}

// The headings but those of a device's rows going on in another column,
// which misplacedHeading() checks instead.
QStringList headings(const Layout &layout)
{
    QStringList headings;
    for (const Text &text : layout.texts) {
        if (text.role == Role::Heading && !isContinued(text))
            headings << text.text;
    }
    headings.sort();
    return headings;
}

QStringList devices()
{
    QStringList devices;
    for (const ControlsHelp::Row &row : ControlsHelp::rows()) {
        if (!devices.contains(row.device))
            devices << row.device;
    }
    devices.sort();
    return devices;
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

// The nearest heading above `line` in its column, which it reads under.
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
QString misfiledRow(const Layout &layout)
{
    const Text *previous = nullptr;
    for (int row = 0; row < ControlsHelp::rows().size(); ++row) {
        const Text *start = rowStart(layout, row);
        const QString name = QStringLiteral("row %1").arg(row);
        if (!start)
            return name + " has no input";
        if (previous && !readsBefore(*previous, *start))
            return name + " reads before the row above it";
        const Text *heading = headingAbove(layout, *start);
        const QString &device = ControlsHelp::rows()[row].device;
        if (!heading ||
            (heading->text != device && heading->text != ControlsHelp::continuedHeading(device)))
            return name + " is not under a heading of its device";
        previous = start;
    }
    return QString();
}

// Every heading right above the row it names, and as headingFor() that row;
// the first that is not, or an empty string.
QString misplacedHeading(const Layout &layout)
{
    for (const Text &heading : layout.texts) {
        if (heading.role != Role::Heading)
            continue;
        const Text *start = rowStart(layout, heading.row);
        if (!start || headingAbove(layout, *start) != &heading ||
            heading.text != headingFor(heading.row))
            return '"' + heading.text + "\" is not right above the row it names";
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

QImage painted(const QSize &window, qreal ratio, const QVector<QRect> &keepClear)
{
    QImage image(window * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(sceneGrey, sceneGrey, sceneGrey));
    QPainter painter(&image);
    ControlsHelp().paint(painter, QRect(QPoint(), window), keepClear);
    return image;
}

const QVector<QSize> tableWindows = {{340, 280}, {640, 400}, {600, 500}, {512, 512}, {1920, 1080}};
const QSize tinyWindow(120, 90);

const QVector<Labels> allLabels = {Labels::None, Labels::Caption, Labels::CaptionAndSplit};

// Below 640 × 400 the table has no room between the split's labels and the
// caption, and the help shows its note instead.
const QVector<QSize> splitTableWindows = {{640, 400}, {600, 500}, {512, 512}, {1920, 1080}};

void addWindowColumns()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<Labels>("labels");
    QTest::addColumn<qreal>("ratio");
}

void addWindowRows(const QVector<QSize> &windows, const QVector<qreal> &ratios,
                   const QVector<Labels> &kept)
{
    for (const QSize &window : windows) {
        for (const Labels labels : kept) {
            const char *name = labels == Labels::None      ? ""
                               : labels == Labels::Caption ? " with caption"
                                                           : " with caption and split labels";
            for (qreal ratio : ratios) {
                QTest::addRow("%dx%d%s at ratio %g", window.width(), window.height(), name, ratio)
                    << window << labels << ratio;
            }
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Labels)

class ControlsHelpTest : public QObject
{
    Q_OBJECT

private slots:
    void laysOutTheWholeTable_data();
    void laysOutTheWholeTable();
    void tooSmallWindowShowsOneNote_data();
    void tooSmallWindowShowsOneNote();
    void paintsEveryLineOnItsPanel_data();
    void paintsEveryLineOnItsPanel();
};

void ControlsHelpTest::laysOutTheWholeTable_data()
{
    addWindowColumns();
    addWindowRows(tableWindows, {1}, {Labels::None, Labels::Caption});
    addWindowRows(splitTableWindows, {1}, {Labels::CaptionAndSplit});
}

void ControlsHelpTest::laysOutTheWholeTable()
{
    QFETCH(QSize, window);
    QFETCH(Labels, labels);
    const QRect area(QPoint(), window);
    const QVector<QRect> keepClear = keptClear(area, labels);
    const Layout layout = ControlsHelp::layout(area, keepClear);

    QCOMPARE(headings(layout), devices());
    const QString misfiled = misfiledRow(layout) + misplacedHeading(layout);
    QVERIFY2(misfiled.isEmpty(), qPrintable(misfiled));
    for (int row = 0; row < ControlsHelp::rows().size(); ++row) {
        QCOMPARE(joined(layout, Role::Input, row), ControlsHelp::rows()[row].input);
        QCOMPARE(joined(layout, Role::Effect, row), ControlsHelp::rows()[row].effect);
    }
    QVERIFY(layout.font.pixelSize() >= ControlsHelp::legiblePixelSize);
    QVERIFY(layout.headingFont.pixelSize() >= ControlsHelp::legiblePixelSize);
    const QString misplaced = misplacedLine(layout, area, keepClear);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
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

QTEST_MAIN(ControlsHelpTest)
#include "tst_controlshelp.moc"

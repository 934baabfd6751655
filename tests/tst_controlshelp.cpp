// The help fits the window it shows in: every heading, input and effect laid
// out whole, inside the window, off the view's caption, without overlap and
// at a legible size, and painted where the layout says; a window too small
// for that shows one note instead.
#include "app/ControlsHelp.h"
#include "app/PassViews.h"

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

QRect keptClear(const QRect &window, bool caption)
{
    return caption ? widestCaptionArea(window) : QRect();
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

QStringList headings(const Layout &layout)
{
    QStringList headings;
    for (const Text &text : layout.texts) {
        if (text.role == Role::Heading)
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

// Every line's box inside the window, clear of `keepClear` and of every
// other line's box; the first failure, or an empty string.
QString misplacedLine(const Layout &layout, const QRect &window, const QRect &keepClear)
{
    for (int i = 0; i < layout.texts.size(); ++i) {
        const QRect box = boxOf(layout, layout.texts[i]);
        const QString name = QStringLiteral("\"%1\"").arg(layout.texts[i].text);
        if (!window.contains(box))
            return name + " leaves the window";
        if (box.intersects(keepClear))
            return name + " covers the caption";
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

QImage painted(const QSize &window, qreal ratio, const QRect &keepClear)
{
    QImage image(window * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(sceneGrey, sceneGrey, sceneGrey));
    QPainter painter(&image);
    ControlsHelp().paint(painter, QRect(QPoint(), window), keepClear);
    return image;
}

const QVector<QSize> tableWindows = {{320, 280}, {640, 400}, {600, 500}, {512, 512}, {1920, 1080}};
const QSize tinyWindow(120, 90);

void addWindowRows(const QVector<QSize> &windows, const QVector<qreal> &ratios)
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("caption");
    QTest::addColumn<qreal>("ratio");
    for (const QSize &window : windows) {
        for (bool caption : {false, true}) {
            for (qreal ratio : ratios) {
                QTest::addRow("%dx%d%s at ratio %g", window.width(), window.height(),
                              caption ? " with caption" : "", ratio)
                    << window << caption << ratio;
            }
        }
    }
}

} // namespace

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
    addWindowRows(tableWindows, {1});
}

void ControlsHelpTest::laysOutTheWholeTable()
{
    QFETCH(QSize, window);
    QFETCH(bool, caption);
    const QRect area(QPoint(), window);
    const QRect keepClear = keptClear(area, caption);
    const Layout layout = ControlsHelp::layout(area, keepClear);

    QCOMPARE(headings(layout), devices());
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
    addWindowRows({tinyWindow}, {1});
}

void ControlsHelpTest::tooSmallWindowShowsOneNote()
{
    QFETCH(QSize, window);
    QFETCH(bool, caption);
    const QRect area(QPoint(), window);
    const QRect keepClear = keptClear(area, caption);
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
    addWindowRows(tableWindows + QVector<QSize>{tinyWindow}, {1, 2});
}

// Each line's box holds text lighter than the scene and panel darker than
// it, at the pixel ratio the image is painted at, and no text is painted
// outside the boxes but for a pixel of a glyph's overhang.
void ControlsHelpTest::paintsEveryLineOnItsPanel()
{
    QFETCH(QSize, window);
    QFETCH(bool, caption);
    QFETCH(qreal, ratio);
    const QRect area(QPoint(), window);
    const QRect keepClear = keptClear(area, caption);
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

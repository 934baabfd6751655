// The views' captions, the split's labels and the window's messages in
// every language the interface speaks, from the program's own catalogues:
// each caption is translated, and each box lies whole inside the window,
// down to small windows where the captions wrap, with its text painted
// inside it; the split's two labels do not cover each other.
#include "TestFonts.h"
#include "app/InterfaceLanguage.h"
#include "app/OpenGLRequirement.h"
#include "model/ImportOverlay.h"
#include "model/ModelOpener.h"
#include "render/PassViews.h"
#include "text/LineBreaks.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <memory>

using Language = InterfaceLanguage::Language;
Q_DECLARE_METATYPE(Language)

namespace {

// Every caption a view can show: both outline methods, split or not, over
// the built-in scene and over a model.
QVector<std::pair<PassView, OutlineStyle>> everyCaption()
{
    QVector<std::pair<PassView, OutlineStyle>> captions;
    for (int view = int(PassView::Frame); view <= int(PassView::DistanceField); ++view)
        for (const OutlineMethod method : {OutlineMethod::Shell, OutlineMethod::ScreenSpace})
            for (const bool split : {false, true}) {
                OutlineStyle style;
                style.method = method;
                style.split = split;
                captions.append({PassView(view), style});
            }
    return captions;
}

QString describe(const QRect &box)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

// Around the window, where nothing may be painted.
constexpr int border = 40;

// A black picture with the window inside a border; `paint` draws in the
// window's own coordinates.
template <typename Paint> QImage paintedAround(const QSize &window, Paint paint)
{
    QImage image(window + QSize(2 * border, 2 * border), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(border, border);
    paint(painter);
    return image;
}

// The first pixel of `image` painted outside every one of `boxes`, in the
// window's coordinates; none when all is inside them.
std::optional<QPoint> paintedOutside(const QImage &image, const QVector<QRect> &boxes)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint point(x - border, y - border);
            const bool inside = std::any_of(boxes.begin(), boxes.end(),
                                            [&](const QRect &box) { return box.contains(point); });
            if (!inside && image.pixel(x, y) != qRgb(0, 0, 0))
                return point;
        }
    return std::nullopt;
}

// How far inside the box's edges the white text's ink reaches: above and
// below about even when the box holds its lines, and no more.
QMargins inkGaps(const QImage &image, const QRect &box)
{
    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qRed(image.pixel(x + border, y + border)) > 160)
                ink |= QRect(x, y, 1, 1);
    return QMargins(ink.left() - box.left(), ink.top() - box.top(), box.right() - ink.right(),
                    box.bottom() - ink.bottom());
}

QString describe(const QPoint &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

} // namespace

class TranslatedCaptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void captionsFitTheWindow_data();
    void captionsFitTheWindow();
    void splitLabelsFitApart_data();
    void splitLabelsFitApart();
    void captionsPaintInTheirBoxes_data();
    void captionsPaintInTheirBoxes();
    void importPanelFitsTheWindow_data();
    void importPanelFitsTheWindow();
    void shortfallFitsTheWindow_data();
    void shortfallFitsTheWindow();
    void linesBreakWhereTheScriptAllows_data();
    void linesBreakWhereTheScriptAllows();

private:
    void addLanguages();
};

void TranslatedCaptionsTest::addLanguages()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QSize>("window");
    for (const QSize window :
         {QSize(640, 400), QSize(512, 512), QSize(320, 240), QSize(300, 250)}) {
        const QString size = QStringLiteral(" %1x%2").arg(window.width()).arg(window.height());
        QTest::newRow(qPrintable("English" + size)) << Language::English << window;
        QTest::newRow(qPrintable("Russian" + size)) << Language::Russian << window;
        QTest::newRow(qPrintable("Chinese" + size)) << Language::Chinese << window;
    }
}

void TranslatedCaptionsTest::captionsFitTheWindow_data()
{
    addLanguages();
}

void TranslatedCaptionsTest::captionsFitTheWindow()
{
    QFETCH(Language, language);
    QFETCH(QSize, window);
    if (language == Language::Chinese)
        SKIP_WITHOUT_FONTS(testfonts::droid);
    QStringList english;
    for (const auto &[view, style] : everyCaption())
        for (const bool ofModel : {false, true})
            english << PassViews::caption(view, style, ofModel);
    InterfaceLanguage speaking(language);
    speaking.install();
    const QRect area(QPoint(), window);
    int index = 0;
    for (const auto &[view, style] : everyCaption())
        for (const bool ofModel : {false, true}) {
            const QString text = PassViews::caption(view, style, ofModel);
            const QString &source = english[index++];
            if (text.isEmpty())
                continue;
            if (language != Language::English)
                QVERIFY2(text != source, qPrintable("not translated: " + source));
            const QRect box = PassViews::captionArea(view, area, style, ofModel);
            QVERIFY2(area.contains(box), qPrintable(QStringLiteral("\"%1\" at %2 in %3x%4")
                                                        .arg(text, describe(box))
                                                        .arg(window.width())
                                                        .arg(window.height())));
        }
}

void TranslatedCaptionsTest::splitLabelsFitApart_data()
{
    addLanguages();
}

// The divider through the window's middle, and at a quarter from either
// side, where the selected object may put it.
void TranslatedCaptionsTest::splitLabelsFitApart()
{
    QFETCH(Language, language);
    QFETCH(QSize, window);
    if (language == Language::Chinese)
        SKIP_WITHOUT_FONTS(testfonts::droid);
    InterfaceLanguage speaking(language);
    speaking.install();
    const QRect area(QPoint(), window);
    OutlineStyle style;
    style.split = true;
    for (const int divider : {window.width() / 4, window.width() / 2, window.width() * 3 / 4}) {
        const std::array<QRect, 2> boxes = PassViews::splitLabelAreas(area, style, divider);
        for (const QRect &box : boxes)
            QVERIFY2(area.contains(box), qPrintable(describe(box)));
        QVERIFY2(!boxes[0].intersects(boxes[1]),
                 qPrintable(describe(boxes[0]) + " and " + describe(boxes[1])));
    }
}

void TranslatedCaptionsTest::captionsPaintInTheirBoxes_data()
{
    addLanguages();
}

// Each view's caption and labels painted as the window paints them: no
// text outside the boxes that shownLabelAreas() reports, each box holding
// its last line, the caption clear of the split's labels.
void TranslatedCaptionsTest::captionsPaintInTheirBoxes()
{
    QFETCH(Language, language);
    QFETCH(QSize, window);
    if (language == Language::Chinese)
        SKIP_WITHOUT_FONTS(testfonts::droid);
    InterfaceLanguage speaking(language);
    speaking.install();
    const QRect area(QPoint(), window);
    // The split's divider, a column through the window's middle.
    const QRect divider(area.width() / 2 - 1, 0, 1, area.height());
    for (const auto &[view, style] : everyCaption())
        for (const bool ofModel : {false, true}) {
            PassViews views;
            views.show(view);
            views.setOutlineStyle(style);
            views.setModelShown(ofModel);
            const QVector<QRect> boxes = views.shownLabelAreas(area);
            const QImage image = paintedAround(
                window, [&](QPainter &painter) { views.paintCaption(painter, area); });
            const QString what = PassViews::caption(view, style, ofModel);
            const auto outside = paintedOutside(image, boxes + QVector<QRect>{divider});
            QVERIFY2(!outside, qPrintable(QStringLiteral("\"%1\" painted at %2")
                                              .arg(what, describe(outside.value_or(QPoint())))));
            for (const QRect &box : boxes) {
                QVERIFY2(area.contains(box), qPrintable(describe(box)));
                const QMargins gaps = inkGaps(image, box);
                const int top = gaps.top();
                const int bottom = gaps.bottom();
                QVERIFY2(qAbs(top - bottom) <= 5,
                         qPrintable(QStringLiteral("\"%1\" in %2: ink %3 below the top, %4 "
                                                   "above the bottom")
                                        .arg(what, describe(box))
                                        .arg(top)
                                        .arg(bottom)));
            }
            for (int first = 0; first < boxes.size(); ++first)
                for (int second = first + 1; second < boxes.size(); ++second)
                    QVERIFY2(
                        !boxes[first].intersects(boxes[second]),
                        qPrintable(describe(boxes[first]) + " and " + describe(boxes[second])));
        }
}

void TranslatedCaptionsTest::importPanelFitsTheWindow_data()
{
    addLanguages();
}

// The progress line while a model is read and the line that says why it
// failed, with a long path, each in its panel inside the window.
void TranslatedCaptionsTest::importPanelFitsTheWindow()
{
    QFETCH(Language, language);
    QFETCH(QSize, window);
    if (language == Language::Chinese)
        SKIP_WITHOUT_FONTS(testfonts::droid);
    InterfaceLanguage speaking(language);
    speaking.install();
    const QRect area(QPoint(), window);
    ModelOpener opener;
    opener.open(QStringLiteral("/nowhere/a-rather-long-folder-of-models/"
                               "the-house-and-the-tree-with-their-textures.dae"));
    for (const bool importing : {true, false}) {
        if (!importing)
            QTRY_VERIFY(!opener.isImporting());
        QCOMPARE(opener.isImporting(), importing);
        const QRect panel = ImportOverlay::panel(area, opener);
        QVERIFY2(area.contains(panel), qPrintable(describe(panel)));
        const QImage image = paintedAround(
            window, [&](QPainter &painter) { ImportOverlay::paint(painter, area, opener); });
        const auto outside = paintedOutside(image, {panel});
        QVERIFY2(!outside, qPrintable(describe(outside.value_or(QPoint()))));
        const QMargins gaps = inkGaps(image, panel.adjusted(0, 0, 0, importing ? -12 : 0));
        QVERIFY2(gaps.top() > 0 && gaps.bottom() > 0,
                 qPrintable(QStringLiteral("%1 %2").arg(gaps.top()).arg(gaps.bottom())));
    }
    QVERIFY(!opener.message().isEmpty());
}

void TranslatedCaptionsTest::shortfallFitsTheWindow_data()
{
    addLanguages();
}

// The line in place of the scene where OpenGL falls short, wrapped inside
// the window with a margin to spare.
void TranslatedCaptionsTest::shortfallFitsTheWindow()
{
    QFETCH(Language, language);
    QFETCH(QSize, window);
    if (language == Language::Chinese)
        SKIP_WITHOUT_FONTS(testfonts::droid);
    InterfaceLanguage speaking(language);
    speaking.install();
    const QRect area(QPoint(), window);
    const QString line = OpenGLRequirement::shortfallLine(QStringLiteral("OpenGL 2.1 (llvmpipe)"));
    const QImage image = paintedAround(
        window, [&](QPainter &painter) { OpenGLRequirement::paintLine(painter, area, line); });
    QVERIFY2(!paintedOutside(image, {area}), qPrintable(line));
    // The text alone, without the window's grey, lies within the margin.
    const QImage text = paintedAround(window, [&](QPainter &painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        OpenGLRequirement::paintLine(painter, area, line);
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(area, QColor(51, 51, 51));
    });
    // Clipped at the margin, the text's ink would meet it.
    const QMargins gaps = inkGaps(text, area);
    QVERIFY2(gaps.left() > 24 && gaps.top() > 24 && gaps.right() > 24 && gaps.bottom() > 24,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(gaps.left())
                            .arg(gaps.top())
                            .arg(gaps.right())
                            .arg(gaps.bottom())));
}

void TranslatedCaptionsTest::linesBreakWhereTheScriptAllows_data()
{
    QTest::addColumn<QString>("text");
    // The lines are as wide as this text.
    QTest::addColumn<QString>("widthOf");
    QTest::addColumn<QStringList>("lines");
    const auto row = [](const char *name, const QString &text, const QString &widthOf,
                        const QStringList &lines) {
        QTest::newRow(name) << text << widthOf << lines;
    };
    row("fits whole", QStringLiteral("stencil shell"), QStringLiteral("stencil shell"),
        {QStringLiteral("stencil shell")});
    row("English at spaces", QStringLiteral("3 · jump-flood distance: white beyond the band"),
        QStringLiteral("3 · jump-flood distance:"),
        {QStringLiteral("3 · jump-flood distance:"), QStringLiteral("white beyond the band")});
    row("English after a hyphen", QStringLiteral("2 · screen-space mask"),
        QStringLiteral("space mask"),
        {QStringLiteral("2 · screen-"), QStringLiteral("space mask")});
    row("Russian at spaces", QStringLiteral("2 · буфер трафарета: 1 — белый, 0 — чёрный"),
        QStringLiteral("2 · буфер трафарета: 1 —"),
        {QStringLiteral("2 · буфер трафарета: 1 —"), QStringLiteral("белый, 0 — чёрный")});
    row("Chinese between characters", QStringLiteral("6 · 标签的距离场"),
        QStringLiteral("6 · 标签的"), {QStringLiteral("6 · 标签的"), QStringLiteral("距离场")});
    row("a word wider than the line", QStringLiteral("a jump-flooding band"),
        QStringLiteral("jump-"),
        {QStringLiteral("a"), QStringLiteral("jump-"), QStringLiteral("flooding"),
         QStringLiteral("band")});
}

void TranslatedCaptionsTest::linesBreakWhereTheScriptAllows()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(QStringList, lines);
    if (QString(QTest::currentDataTag()).startsWith("Chinese"))
        SKIP_WITHOUT_FONTS(testfonts::droid);
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    QCOMPARE(LineBreaks::wrapped(
                 text, metrics.horizontalAdvance(widthOf),
                 [&metrics](const QString &line) { return metrics.horizontalAdvance(line); }),
             lines);
}

QTEST_MAIN(TranslatedCaptionsTest)
#include "tst_translatedcaptions.moc"

// The views' captions and the split's labels in every language the
// interface speaks, from the program's own catalogues: each is translated,
// and each box lies whole inside the window, where the split's two labels
// do not cover each other.
#include "TestFonts.h"
#include "app/InterfaceLanguage.h"
#include "render/PassViews.h"

#include <QGuiApplication>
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

} // namespace

class TranslatedCaptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void captionsFitTheWindow_data();
    void captionsFitTheWindow();
    void splitLabelsFitApart_data();
    void splitLabelsFitApart();

private:
    void addLanguages();
};

void TranslatedCaptionsTest::addLanguages()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QSize>("window");
    for (const QSize window : {QSize(640, 400), QSize(512, 512)}) {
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

QTEST_MAIN(TranslatedCaptionsTest)
#include "tst_translatedcaptions.moc"

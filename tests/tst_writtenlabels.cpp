// A label of the user's own in the window: written from hostile text, edited
// in place with keys and an input method, kept per object and forgotten
// with the scene.
#include "FirstFrame.h"
#include "ObservedWidget.h"
#include "TextLabelProbe.h"
#include "WidgetProbe.h"
#include "text/LabelText.h"
#include "text/ShapedLabel.h"

#include <QInputMethodEvent>
#include <QtTest>

namespace {

// The window on a context that reports every GL error.
struct LabelView
{
    LabelView() : frames(&widget, &QOpenGLWidget::frameSwapped) { widget.resize(640, 400); }

    bool show()
    {
        widget.show();
        return waitForFirstFrame(widget, frames);
    }
    QImage grab() { return widget.grabFramebuffer(); }
    WidgetProbe probe() { return WidgetProbe{widget}; }
    QString glErrors() const { return widget.errors.join('\n'); }

    ObservedWidget widget;
    QSignalSpy frames;
};

const QString houseGreeting = QStringLiteral("Hello house!");
const QString treeGreeting = QStringLiteral("Hello spruce!");

QString written(LabelView &view)
{
    return view.widget.firstLabelText();
}

// What the window tells an input method, asked as Qt asks it.
QVariant asked(QWidget &widget, Qt::InputMethodQuery query)
{
    QInputMethodQueryEvent event(query);
    QApplication::sendEvent(&widget, &event);
    return event.value(query);
}

const ShapedLabel &firstLine(LabelView &view)
{
    return *view.probe().shapedLabels()[0];
}

} // namespace

class WrittenLabelsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void hostileTextGivesOneClearLine_data();
    void hostileTextGivesOneClearLine();
    void f2EditsInPlaceAndEnterKeeps();
    void escapeRestoresAndLeavesOtherKeysAlone();
    void selectingAnotherObjectKeepsTheText();
    void inputMethodComposesAtTheCaret();
    void anotherSceneForgetsWhatWasWritten();

private:
    std::unique_ptr<LabelView> view;
};

void WrittenLabelsTest::initTestCase()
{
    view = std::make_unique<LabelView>();
    QVERIFY(view->show());
}

void WrittenLabelsTest::init()
{
    view->widget.showBuiltInScene();
    QCOMPARE(written(*view), houseGreeting);
}

void WrittenLabelsTest::hostileTextGivesOneClearLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("100,000 characters")
        << QString(100000, 'W') << QString(LabelText::longest - 1, 'W') + QStringLiteral("…");
    QTest::newRow("control characters and breaks")
        << QStringLiteral("a\u0001b\u001Bc\nd\te") << QStringLiteral("abc d e");
    QTest::newRow("unpaired surrogates")
        << QString(QChar(0xD800)) + "x" + QChar(0xDC00) << QStringLiteral("\uFFFDx\uFFFD");
}

// Whatever the text, the label is one line of at most the longest label's
// characters, drawn without an error, and the greetings below stay baked.
void WrittenLabelsTest::hostileTextGivesOneClearLine()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    view->widget.writeLabel(text);
    QCOMPARE(written(*view), shown);
    const QImage frame = view->grab();
    QVERIFY(!frame.isNull());
    QVERIFY(int(firstLine(*view).line().glyphs.size()) <= LabelText::longest + 1);
    QCOMPARE(TextLabelProbe{*view->probe().labels()[1]}.text(), QStringLiteral("Привет, дом!"));
    QVERIFY2(view->glErrors().isEmpty(), qPrintable(view->glErrors()));
}

// F2 starts with the greeting selected, typing replaces it, Enter keeps
// it; the other object keeps its own, and the house its written one.
void WrittenLabelsTest::f2EditsInPlaceAndEnterKeeps()
{
    QTest::keyClick(&view->widget, Qt::Key_F2);
    QVERIFY(view->widget.isEditingLabel());
    QTest::keyClicks(&view->widget, QStringLiteral("Hi"));
    QCOMPARE(firstLine(*view).text(), QStringLiteral("Hi"));
    QTest::keyClick(&view->widget, Qt::Key_Return);
    QVERIFY(!view->widget.isEditingLabel());
    QCOMPARE(written(*view), QStringLiteral("Hi"));
    QTest::keyClick(&view->widget, Qt::Key_Tab);
    QCOMPARE(written(*view), treeGreeting);
    QCOMPARE(firstLine(*view).text(), QString());
    QTest::keyClick(&view->widget, Qt::Key_Tab);
    QCOMPARE(written(*view), QStringLiteral("Hi"));
}

// Esc while editing restores the label and is not the window's Esc; keys
// that are the scene's (1 to 6, Tab, F1) type or do nothing meanwhile.
void WrittenLabelsTest::escapeRestoresAndLeavesOtherKeysAlone()
{
    QTest::keyClick(&view->widget, Qt::Key_F2);
    QTest::keyClick(&view->widget, Qt::Key_End);
    QTest::keyClicks(&view->widget, QStringLiteral("2"));
    QTest::keyClick(&view->widget, Qt::Key_F1);
    QTest::keyClick(&view->widget, Qt::Key_Tab);
    QCOMPARE(firstLine(*view).text(), houseGreeting + "2");
    QCOMPARE(view->widget.shownView(), PassViews::View::Frame);
    QVERIFY(!view->probe().helpShown());
    QVERIFY(view->probe().houseSelected());
    QTest::keyClick(&view->widget, Qt::Key_Escape);
    QVERIFY(!view->widget.isEditingLabel());
    QCOMPARE(written(*view), houseGreeting);
    QCOMPARE(TextLabelProbe{*view->probe().labels()[0]}.text(), houseGreeting);
}

// A click or Tab on another object ends the editing as Enter does.
void WrittenLabelsTest::selectingAnotherObjectKeepsTheText()
{
    QTest::keyClick(&view->widget, Qt::Key_F2);
    QTest::keyClick(&view->widget, Qt::Key_End);
    QTest::keyClicks(&view->widget, QStringLiteral("!"));
    view->widget.selectObjectAt(1);
    QVERIFY(!view->widget.isEditingLabel());
    QCOMPARE(written(*view), treeGreeting);
    view->widget.selectObjectAt(0);
    QCOMPARE(written(*view), houseGreeting + "!");
}

// A composition shows at the caret, the input method is told where the
// caret is on the screen, and its commit is typed.
void WrittenLabelsTest::inputMethodComposesAtTheCaret()
{
    Widget &widget = view->widget;
    QVERIFY(!asked(widget, Qt::ImEnabled).toBool());
    QTest::keyClick(&widget, Qt::Key_F2);
    QTest::keyClick(&widget, Qt::Key_End);
    QVERIFY(asked(widget, Qt::ImEnabled).toBool());
    QVERIFY(widget.testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QApplication::sendEvent(&widget, &composing);
    QCOMPARE(firstLine(*view).text(), houseGreeting + "ni");
    view->grab();

    // The caret stands at the end of the line: right of the label's start
    // and in the window's upper half, where the greetings hang.
    const QRect caret = asked(widget, Qt::ImCursorRectangle).toRect();
    QVERIFY2(caret.isValid() && QRect(QPoint(), widget.size()).contains(caret.center()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(caret.x())
                            .arg(caret.y())
                            .arg(caret.width())
                            .arg(caret.height())));
    QVERIFY(caret.center().y() < widget.height() / 2);
    const QRect before = caret;
    QInputMethodEvent longer(QStringLiteral("nihao"), {});
    QApplication::sendEvent(&widget, &longer);
    view->grab();
    QVERIFY(asked(widget, Qt::ImCursorRectangle).toRect().center().x() > before.center().x());

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    QApplication::sendEvent(&widget, &commit);
    QTest::keyClick(&widget, Qt::Key_Return);
    QCOMPARE(written(*view), houseGreeting + QStringLiteral("你好"));
    QVERIFY(!asked(widget, Qt::ImEnabled).toBool());
    QVERIFY(!widget.testAttribute(Qt::WA_InputMethodEnabled));
}

// What was written belongs to the scene's objects: a model and the way back
// to the built-in scene start with the objects' own labels.
void WrittenLabelsTest::anotherSceneForgetsWhatWasWritten()
{
    view->widget.writeLabel(QStringLiteral("mine"));
    QCOMPARE(written(*view), QStringLiteral("mine"));
    QTest::keyClick(&view->widget, Qt::Key_F2);
    view->widget.showBuiltInScene();
    QVERIFY(!view->widget.isEditingLabel());
    QCOMPARE(written(*view), houseGreeting);
    QCOMPARE(TextLabelProbe{*view->probe().labels()[0]}.text(), houseGreeting);
}

QTEST_MAIN(WrittenLabelsTest)
#include "tst_writtenlabels.moc"

// Where the system offers less than OpenGL 3.3 (the run makes Mesa offer
// 2.1), the window shows why instead of the scene and ignores every input:
// no pick waits, the camera stays, no help or view shows.
#include "SceneView.h"

#include <QtTest>

using Input = std::function<void(QWidget *)>;
// Registers the function type with QVariant, so that addColumn and QFETCH can carry an action
// through the test table.
Q_DECLARE_METATYPE(Input)

class OldOpenGLInputTest : public QObject
{
    Q_OBJECT

private slots:
    void everyInputIsIgnored_data();
    void everyInputIsIgnored();
};

void OldOpenGLInputTest::everyInputIsIgnored_data()
{
    QTest::addColumn<Input>("input");
    const QPoint centre(SceneView::defaultSize.width() / 2, SceneView::defaultSize.height() / 2);
    const auto drag = [=](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        // The action runs after this function has returned, so it captures by value; references to
        // centre or button would dangle.
        return Input([=](QWidget *widget) {
            QTest::mousePress(widget, button, modifiers, centre);
            dragTo(widget, centre + QPoint(40, 20), button);
            QTest::mouseRelease(widget, button, modifiers, centre + QPoint(40, 20));
        });
    };
    const auto key = [](Qt::Key key) {
        return Input([=](QWidget *widget) { QTest::keyClick(widget, key); });
    };
    QTest::newRow("left click") << Input([=](QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, SceneView::pointOnAtStart("tree"));
    });
    QTest::newRow("middle drag") << drag(Qt::MiddleButton, Qt::NoModifier);
    QTest::newRow("right drag") << drag(Qt::RightButton, Qt::NoModifier);
    QTest::newRow("Ctrl + left drag") << drag(Qt::LeftButton, Qt::ControlModifier);
    // Wheel angles count eighths of a degree: 240 is 30 degrees, two notches of an ordinary mouse.
    QTest::newRow("wheel") << Input([](QWidget *widget) { turnWheel(widget, 240); });
    QTest::newRow("F1") << key(Qt::Key_F1);
    QTest::newRow("Left") << key(Qt::Key_Left);
    QTest::newRow("Tab") << key(Qt::Key_Tab);
    QTest::newRow("view 5") << key(Qt::Key_5);
    QTest::newRow("tap") << Input([](QWidget *widget) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        // Static, so that running the action again reuses the device instead of registering
        // another.
        static QPointingDevice *screen = QTest::createTouchDevice();
#else
        static QTouchDevice *screen = QTest::createTouchDevice();
#endif
        const QPoint onTree = SceneView::pointOnAtStart("tree");
        // Each temporary sequence sends its event when its statement ends, so press and release
        // arrive separately.
        QTest::touchEvent(widget, screen).press(0, onTree, widget);
        QTest::touchEvent(widget, screen).release(0, onTree, widget);
    });
}

void OldOpenGLInputTest::everyInputIsIgnored()
{
    QFETCH(Input, input);
    // A fresh view for each row keeps one input's effects out of the next.
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    // Pairs compare major version first: (2, 1) and (3, 2) count as older than (3, 3), (4, 0) does
    // not.
    QVERIFY2(view.widget.context()->format().version() < qMakePair(3, 3),
             "the context offers OpenGL 3.3; this test runs with MESA_GL_VERSION_OVERRIDE=2.1");
    const QImage message = view.grab();
    const QMatrix4x4 startView = view.probe().camera().viewMatrix();

    input(&view.widget);
    QVERIFY(!view.probe().clickPending());
    QVERIFY(!view.probe().helpShown());
    QCOMPARE(view.probe().camera().viewMatrix(), startView);
    // The checks above don't ask which view is shown, so a switch by key 5 would be caught here,
    // in the pixels.
    QCOMPARE(view.grab(), message);
}

// Widgets need the QApplication that this macro creates; the guiless variant makes only a
// QCoreApplication.
QTEST_MAIN(OldOpenGLInputTest)
#include "tst_oldopenglinput.moc"

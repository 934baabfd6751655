// Every hand besides the three-button mouse: modifier drags, keys, fine
// wheels, trackpad pinches, touch screens and the help over the scene. What
// each input should do to the camera comes from CameraPose, the camera's fixed
// numbers, never from the window's own matrices.
#include "CameraRotatorProbe.h"
#include "MatrixCompare.h"
#include "SceneView.h"

#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QtTest>
#include <memory>

namespace {

// The window's size in SceneView, and its centre, where drags start.
const QPoint centre(SceneView::defaultSize.width() / 2, SceneView::defaultSize.height() / 2);

using PoseChange = std::function<void(CameraPose &)>;
using Input = std::function<void(QWidget *)>;

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using TouchDevice = QPointingDevice;
#else
using TouchDevice = QTouchDevice;
#endif

// The device is made on the first call and kept, so all touch events of a run come from one
// screen. A global would be built before QTEST_MAIN creates the application that touch devices
// need.
TouchDevice *touchScreen()
{
    static TouchDevice *device = QTest::createTouchDevice();
    return device;
}

// Sends one step of a trackpad zoom straight to the widget. The value is the change of scale, not
// the scale itself: 0.1 spreads the fingers by a tenth and -0.02 closes them by a fiftieth.
void pinch(QWidget *widget, qreal value)
{
    // Used for both the local and the window position, which agree because the widget is itself
    // the window.
    const QPointF at(centre);
    const QPointF global(widget->mapToGlobal(centre));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // The 2 is the number of fingers, which Qt 6 asks for; the Qt 5 constructor ends instead in a
    // sequence number and an integer argument, both left at 0.
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              at, at, global, value, QPointF());
#else
    QNativeGestureEvent event(Qt::ZoomNativeGesture, touchScreen(), at, at, global, value, 0, 0);
#endif
    // Delivery is immediate, so the event may live on the stack and the camera has reacted by the
    // time the function returns.
    QCoreApplication::sendEvent(widget, &event);
}

// One touch sequence: each step lists where the fingers are, in order; an
// empty step lifts every finger.
void touchSequence(QWidget *widget, const QVector<QVector<QPoint>> &steps)
{
    // How many fingers the previous step left on the screen. A finger's id is its index in the
    // step, so new fingers join at the end of the list and the last ones leave first: {a}, {a, b},
    // {} presses 0, then moves 0 and presses 1, then releases both.
    int down = 0;
    for (const QVector<QPoint> &fingers : steps) {
        // All points of a step travel in one event. Sent one by one, two fingers that move
        // together would for a moment be closer or farther apart, which reads as a pinch.
        auto touch = QTest::touchEvent(widget, touchScreen());
        for (int id = 0; id < fingers.size(); ++id) {
            if (id < down)
                touch.move(id, fingers.at(id), widget);
            else
                touch.press(id, fingers.at(id), widget);
        }
        // Ids from the new count up to the old one are gone. Their release is reported at the last
        // finger still down, or at the window's centre when none is, and not where the lifted
        // finger was.
        for (int id = fingers.size(); id < down; ++id)
            touch.release(id, fingers.isEmpty() ? centre : fingers.last(), widget);
        // Sends the step; the next one is built only after the window has been given this one.
        touch.commit();
        down = fingers.size();
    }
}

// Builds the key event by hand so that holdKey can choose both the repeat mark and the time. The
// event carries no text, so its effect has to come from the key code and the modifiers.
void sendKey(QWidget *widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
             bool autoRepeat, ulong time)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    // A constructed event has time 0 until it is set, and in unmarked pairs the time is the one
    // thing that tells a repeat from a fresh press.
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget, &event);
}

// How a held key's repeats reach the window.
enum class Repeats
{
    // Presses that Qt marks as repeated.
    Marked,
    // An X server's release and press at one time, which Qt, on a busy
    // machine, may not mark.
    UnmarkedPairs
};

// A key held down: its press, `repeats` repeats 40 ms apart, and its release.
void holdKey(QWidget *widget, Qt::Key key, int repeats,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, Repeats kind = Repeats::Marked)
{
    // Every call counts from 1000 again, so two holds sent to one window overlap in time. With two
    // repeats the presses come at 1000, 1040 and 1080 and the last release at 1120: the window
    // sees one press more than there are repeats.
    ulong time = 1000;
    sendKey(widget, QEvent::KeyPress, key, modifiers, false, time);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        time += 40;
        // The release shares its time with the press that follows it. Marked repeats have no
        // release in between.
        if (kind == Repeats::UnmarkedPairs)
            sendKey(widget, QEvent::KeyRelease, key, modifiers, false, time);
        sendKey(widget, QEvent::KeyPress, key, modifiers, kind == Repeats::Marked, time);
    }
    // Comes 40 ms after the last press and has no press at its own time, so it reads as the real
    // end of the hold.
    sendKey(widget, QEvent::KeyRelease, key, modifiers, false, time + 40);
}

// ? as a US keyboard types it: Shift goes down first, and ? comes with it.
void typeQuestionMark(QWidget *widget)
{
    // When this input is used to hide the help, the Shift press reaches the window first. If Shift
    // alone hid the help, the ? after it would show it again.
    QTest::keyPress(widget, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_Question, Qt::ShiftModifier);
    QTest::keyRelease(widget, Qt::Key_Shift);
}

// The returned function holds copies of the key and modifiers, because a row's input runs after
// the data slot that built it has returned.
Input keyInput(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](QWidget *widget) { QTest::keyClick(widget, key, modifiers); };
}

// A modifier pressed and released alone, as the keyboard reports it.
Input modifierAlone(Qt::Key key, Qt::KeyboardModifiers modifier)
{
    // The press already carries its own modifier and the release no longer does. Caps Lock and Num
    // Lock have no modifier flag in Qt, so their rows pass NoModifier.
    return [=](QWidget *widget) {
        QKeyEvent press(QEvent::KeyPress, key, modifier);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    };
}

double meanGrey(const QImage &image, const QRect &area)
{
    double sum = 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / double(area.width() * area.height());
}

} // namespace

// Test columns hold their cells as meta types, so addColumn and QFETCH need these declarations.
// They specialise a Qt template and therefore stand after the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(PoseChange)
Q_DECLARE_METATYPE(Repeats)
Q_DECLARE_METATYPE(Input)

class InputTest : public QObject
{
    Q_OBJECT

private slots:
    void takesTheKeyboardFocusWhenShown();
    void movesTheCameraAsExpected_data();
    void movesTheCameraAsExpected();
    void modifiedLeftPressNeverPicks_data();
    void modifiedLeftPressNeverPicks();
    void tabSelectsAsAClickWould_data();
    void tabSelectsAsAClickWould();
    void homeRestoresTheStartPictureAndKeepsTheSelection();
    void tapsPickAndDragsDoNot_data();
    void tapsPickAndDragsDoNot();
    void liftedOrCancelledTouchLeavesNoDragRunning_data();
    void liftedOrCancelledTouchLeavesNoDragRunning();
    void helpShowsOverTheSceneUntilAKeyOrClick_data();
    void helpShowsOverTheSceneUntilAKeyOrClick();
    void modifierAloneKeepsThePicture_data();
    void modifierAloneKeepsThePicture();
    void heldTogglesDoNotRepeat_data();
    void heldTogglesDoNotRepeat();
    void outlineKeysChooseMethodWidthAndSplit_data();
    void outlineKeysChooseMethodWidthAndSplit();
    void quitKeyClosesTheWindow_data();
    void quitKeyClosesTheWindow();

private:
    // One window for the rows that need no fresh one (no held keys, whose
    // repeats the viewer tells by the time of the last release), brought
    // back to its start before each; null when it shows no frame.
    SceneView *viewAtStart();

    // Null until a row first asks for the window, and null again after a window that showed no
    // frame, so that the next row tries with a new one.
    std::unique_ptr<SceneView> shared;
};

// The caller gets a plain pointer and does not own the window. It must check for null, which fails
// its own row and leaves the others to run.
SceneView *InputTest::viewAtStart()
{
    if (shared) {
        shared->backToStart();
    } else {
        shared = std::make_unique<SceneView>();
        if (!shared->waitForFirstFrame())
            shared.reset();
    }
    return shared.get();
}

void InputTest::takesTheKeyboardFocusWhenShown()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    // Focus comes with the window's activation, which the window system may report after the first
    // frame, so the check is repeated for a while.
    QTRY_VERIFY(view.widget.hasFocus());
}

// Pairs each input with the change that should have the same effect on a CameraPose. Distances are
// in window pixels with y downwards, so Left and Up are negative.
void InputTest::movesTheCameraAsExpected_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<PoseChange>("expected");

    const QSize size = SceneView::defaultSize;
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return Input([=](QWidget *widget) { QTest::keyClick(widget, key, modifiers); });
    };
    // A turn depends on the window's size, so the size is captured with it; a pan and a zoom take
    // none.
    const auto turn = [size](int dx, int dy) {
        return PoseChange([=](CameraPose &pose) { pose.turn(QPoint(dx, dy), size); });
    };
    const auto pan = [](int dx, int dy) {
        return PoseChange([=](CameraPose &pose) { pose.pan(QPoint(dx, dy)); });
    };
    const auto zoom = [](int delta) {
        return PoseChange([=](CameraPose &pose) { pose.zoom(delta); });
    };
    const auto wheel = [](QVector<int> deltas) {
        return Input([=](QWidget *widget) {
            for (int delta : deltas)
                turnWheel(widget, delta);
        });
    };
    // The modifier goes with the press and the release, while dragTo is given the button alone.
    // What kind of drag it is therefore has to be settled at the press.
    const auto leftDrag = [](Qt::KeyboardModifiers modifiers, const QPoint &drag) {
        return Input([=](QWidget *widget) {
            QTest::mousePress(widget, Qt::LeftButton, modifiers, centre);
            dragTo(widget, centre + drag, Qt::LeftButton);
            QTest::mouseRelease(widget, Qt::LeftButton, modifiers, centre + drag);
        });
    };
    const auto touches = [](QVector<QVector<QPoint>> steps) {
        return Input([=](QWidget *widget) { touchSequence(widget, steps); });
    };

    // A key is worth a 10-pixel drag of the matching button, or one notch.
    QTest::newRow("Left") << key(Qt::Key_Left) << turn(-10, 0);
    QTest::newRow("Right") << key(Qt::Key_Right) << turn(10, 0);
    QTest::newRow("Up") << key(Qt::Key_Up) << turn(0, -10);
    QTest::newRow("Down") << key(Qt::Key_Down) << turn(0, 10);
    QTest::newRow("Shift+Left") << key(Qt::Key_Left, Qt::ShiftModifier) << pan(-10, 0);
    QTest::newRow("Shift+Right") << key(Qt::Key_Right, Qt::ShiftModifier) << pan(10, 0);
    QTest::newRow("Shift+Up") << key(Qt::Key_Up, Qt::ShiftModifier) << pan(0, -10);
    QTest::newRow("Shift+Down") << key(Qt::Key_Down, Qt::ShiftModifier) << pan(0, 10);
    QTest::newRow("+") << key(Qt::Key_Plus) << zoom(120);
    // On a US keyboard = is + without Shift, so zooming in needs no modifier.
    QTest::newRow("=") << key(Qt::Key_Equal) << zoom(120);
    // Qt adds KeypadModifier to keypad keys; a handler that accepted no modifier at all would miss
    // these.
    QTest::newRow("keypad +") << key(Qt::Key_Plus, Qt::KeypadModifier) << zoom(120);
    QTest::newRow("Page Up") << key(Qt::Key_PageUp) << zoom(120);
    QTest::newRow("-") << key(Qt::Key_Minus) << zoom(-120);
    QTest::newRow("keypad -") << key(Qt::Key_Minus, Qt::KeypadModifier) << zoom(-120);
    QTest::newRow("Page Down") << key(Qt::Key_PageDown) << zoom(-120);
    // One press and two repeats make three steps of 10 pixels.
    QTest::newRow("Right, held for two repeats")
        << Input([](QWidget *widget) { holdKey(widget, Qt::Key_Right, 2); }) << turn(30, 0);
    // Three notches of 120.
    QTest::newRow("Page Up, held for two repeats")
        << Input([](QWidget *widget) { holdKey(widget, Qt::Key_PageUp, 2); }) << zoom(360);

    // Fine wheels: the same notch in smaller pieces, no step lost or doubled.
    QTest::newRow("wheel 8 x 15") << wheel({15, 15, 15, 15, 15, 15, 15, 15}) << zoom(120);
    QTest::newRow("wheel 3 x 40") << wheel({40, 40, 40}) << zoom(120);
    QTest::newRow("wheel 5 x -24") << wheel({-24, -24, -24, -24, -24}) << zoom(-120);
    // Less than a notch must act at once and in proportion, not wait until 120 has been gathered.
    QTest::newRow("wheel 7") << wheel({7}) << zoom(7);

    QTest::newRow("Ctrl + left drag")
        << leftDrag(Qt::ControlModifier, QPoint(40, 25)) << turn(40, 25);
    QTest::newRow("Shift + left drag")
        << leftDrag(Qt::ShiftModifier, QPoint(-30, 12)) << pan(-30, 12);

    // A pinch that spreads the fingers by a tenth is worth one notch.
    QTest::newRow("pinch out") << Input([](QWidget *widget) { pinch(widget, 0.1); }) << zoom(120);
    // Together a twentieth, so half a notch: -0.02 is worth -24 and -0.03 is worth -36.
    QTest::newRow("pinch in, in steps") << Input([](QWidget *widget) {
        pinch(widget, -0.02);
        pinch(widget, -0.03);
    }) << zoom(-60);

    // Two fingers 100 pixels apart, level with the centre and on either side of it.
    const QPoint a = centre + QPoint(-50, 0), b = centre + QPoint(50, 0);
    // The first move is about 22 pixels, past the default drag distance of 10. The expected turn
    // is the whole way from the press, so the part covered before the touch counted as a drag must
    // not be lost.
    QTest::newRow("one finger drags")
        << touches({{centre}, {centre + QPoint(20, 10)}, {centre + QPoint(40, 25)}, {}})
        << turn(40, 25);
    // Both fingers move by the same amount in each step, so their distance stays 100 pixels and
    // nothing but the pan may show.
    QTest::newRow("two fingers drag") << touches({{a, b},
                                                  {a + QPoint(15, -5), b + QPoint(15, -5)},
                                                  {a + QPoint(30, -10), b + QPoint(30, -10)},
                                                  {}})
                                      << pan(30, -10);
    // From 100 to 120 pixels apart about a fixed centre: a fifth, two notches.
    QTest::newRow("two fingers pinch")
        << touches({{a, b}, {a - QPoint(10, 0), b + QPoint(10, 0)}, {}}) << zoom(240);
}

void InputTest::movesTheCameraAsExpected()
{
    QFETCH(Input, input);
    QFETCH(PoseChange, expected);
    SceneView *view = viewAtStart();
    QVERIFY(view);
    input(&view->widget);
    // Applies the expected change to the model camera after the real input has run; the two meet
    // only in the comparison below.
    expected(view->pose);
    // Compared with a tolerance, since eight small wheel steps and one notch round differently.
    QVERIFY2(nearlyEqual(view->probe().viewMatrix(), view->pose.viewMatrix()),
             text(view->probe().viewMatrix()).constData());
    // The house is selected at the start, and no input that moves the camera may change that.
    QVERIFY(view->probe().houseSelected());
    QVERIFY(!view->probe().clickPending());
}

void InputTest::modifiedLeftPressNeverPicks_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The cell must have exactly the column's type. A single modifier is a plain enum value and
    // needs the conversion; two joined by | already have the flags type.
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl + Shift") << (Qt::ControlModifier | Qt::ShiftModifier);
}

// A click without motion on the tree, with a modifier held, starts a drag
// that moves nothing and selects nothing.
void InputTest::modifiedLeftPressNeverPicks()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    SceneView *view = viewAtStart();
    QVERIFY(view);
    const QImage before = view->grab();
    // Without the modifier this click would select the tree.
    QTest::mouseClick(&view->widget, Qt::LeftButton, modifiers, view->pointOn("tree"));
    // Asked before the next grab draws a frame, while a pick begun by the click could still be
    // waiting for its answer.
    QVERIFY(!view->probe().clickPending());
    QCOMPARE(view->grab(), before);
    QVERIFY(view->probe().houseSelected());
}

void InputTest::tabSelectsAsAClickWould_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Tab") << Qt::Key_Tab;
    // Qt reports Shift+Tab as a key of its own, Backtab. With two models to choose from, forwards
    // and backwards both lead from the house to the tree and back, so one test body serves both
    // rows.
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab;
}

void InputTest::tabSelectsAsAClickWould()
{
    QFETCH(Qt::Key, key);
    QImage clickedTree;
    {
        // The reference comes from a separate window that really is clicked. It closes at the end
        // of the block, before the window under test opens; the grabbed image stays.
        SceneView clicked;
        QVERIFY(clicked.waitForFirstFrame());
        QVERIFY(clicked.click(clicked.pointOn("tree")));
        clickedTree = clicked.grab();
    }
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage start = view.grab();
    QTest::keyClick(&view.widget, key);
    QVERIFY(view.probe().treeSelected());
    QCOMPARE(view.grab(), clickedTree);
    // A second press goes round to the house, and the picture must be the first one again.
    QTest::keyClick(&view.widget, key);
    QVERIFY(view.probe().houseSelected());
    QCOMPARE(view.grab(), start);
}

void InputTest::homeRestoresTheStartPictureAndKeepsTheSelection()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    // Selects the tree, so that there is a choice other than the start's for Home to keep.
    QTest::keyClick(&view.widget, Qt::Key_Tab);
    const QImage treeAtStart = view.grab();
    // A turn, a pan, a zoom of two notches and a pan by key: Home has to undo each kind of
    // movement.
    view.turn(QPoint(60, -30));
    view.pan(QPoint(-25, 40));
    turnWheel(&view.widget, 240);
    QTest::keyClick(&view.widget, Qt::Key_Left, Qt::ShiftModifier);
    // Makes sure the camera has moved; otherwise the comparison after Home would pass even if Home
    // did nothing.
    QVERIFY(view.grab() != treeAtStart);

    QTest::keyClick(&view.widget, Qt::Key_Home);
    QVERIFY(view.probe().treeSelected());
    // Compared with a new CameraPose, so Home must reach the fixed start position and not just
    // some earlier one.
    QVERIFY(nearlyEqual(view.probe().viewMatrix(), CameraPose().viewMatrix()));
    QCOMPARE(view.grab(), treeAtStart);
}

void InputTest::tapsPickAndDragsDoNot_data()
{
    QTest::addColumn<QPoint>("motion");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("picks");
    // The platform's drag distance (10 pixels by default) tells a tap from a drag.
    // A touch that the system cancels (a gesture of its own, a call coming
    // in) was never meant for the window: it selects nothing.
    const int slop = QGuiApplication::styleHints()->startDragDistance();
    QTest::newRow("still") << QPoint(0, 0) << false << true;
    QTest::newRow("within the drag distance") << QPoint(slop / 2, 0) << false << true;
    QTest::newRow("beyond it") << QPoint(slop + 5, 0) << false << false;
    QTest::newRow("still, cancelled") << QPoint(0, 0) << true << false;
    QTest::newRow("within the drag distance, cancelled") << QPoint(slop / 2, 0) << true << false;
}

void InputTest::tapsPickAndDragsDoNot()
{
    QFETCH(QPoint, motion);
    QFETCH(bool, cancelled);
    QFETCH(bool, picks);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QPoint onTree = view.pointOn("tree");
    if (cancelled) {
        touchSequence(&view.widget, {{onTree}, {onTree + motion}});
        QTouchEvent cancel(QEvent::TouchCancel, touchScreen());
        QCoreApplication::sendEvent(&view.widget, &cancel);
    } else {
        touchSequence(&view.widget, {{onTree}, {onTree + motion}, {}});
    }
    QTRY_VERIFY(!view.probe().clickPending());
    view.grab();
    QCOMPARE(view.probe().treeSelected(), picks);
}

void InputTest::liftedOrCancelledTouchLeavesNoDragRunning_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("lifted") << false;
    QTest::newRow("cancelled") << true;
}

void InputTest::liftedOrCancelledTouchLeavesNoDragRunning()
{
    QFETCH(bool, cancelled);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    // One finger orbits, a second one joins and pans, then all end.
    const QPoint a = centre - QPoint(40, 0), b = centre + QPoint(40, 0);
    // The first finger moves 30 pixels, which orbits; the second lands; then both move by (5, 5),
    // which pans. So the orbit has to give way to the pan in the middle of the sequence.
    QVector<QVector<QPoint>> steps = {
        {a}, {a + QPoint(30, 0)}, {a + QPoint(30, 0), b}, {a + QPoint(35, 5), b + QPoint(5, 5)}};
    // Without this last step both fingers are still down when the sequence ends, and the cancel
    // event alone has to stop the drag.
    if (!cancelled)
        steps.append(QVector<QPoint>());
    touchSequence(&view.widget, steps);
    if (cancelled) {
        QTouchEvent cancel(QEvent::TouchCancel, touchScreen());
        QCoreApplication::sendEvent(&view.widget, &cancel);
    }
    const CameraRotatorProbe camera{view.probe().camera()};
    // An orbit that was not ended when the second finger joined would show here, even if the pan
    // had stopped properly.
    QVERIFY(!camera.rotating());
    QVERIFY(!camera.panning());
    QVERIFY(!view.probe().clickPending());
}

void InputTest::helpShowsOverTheSceneUntilAKeyOrClick_data()
{
    QTest::addColumn<Input>("dismissal");
    const auto tapOnTree = [](QVector<QPoint> motion) {
        return Input([=](QWidget *widget) {
            const QPoint onTree = SceneView::pointOnAtStart("tree");
            QVector<QVector<QPoint>> steps;
            for (const QPoint &step : motion)
                steps.append(QVector<QPoint>{onTree + step});
            steps.append(QVector<QPoint>());
            touchSequence(widget, steps);
        });
    };
    QTest::newRow("F1") << keyInput(Qt::Key_F1);
    QTest::newRow("?") << Input(typeQuestionMark);
    QTest::newRow("Escape") << keyInput(Qt::Key_Escape);
    QTest::newRow("a key that turns the camera") << keyInput(Qt::Key_Left);
    QTest::newRow("Shift+Left, which pans") << keyInput(Qt::Key_Left, Qt::ShiftModifier);
    QTest::newRow("Ctrl+Right") << keyInput(Qt::Key_Right, Qt::ControlModifier);
    QTest::newRow("Shift+Tab, which selects") << keyInput(Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::newRow("Alt+Page Down") << keyInput(Qt::Key_PageDown, Qt::AltModifier);
    QTest::newRow("a view key") << keyInput(Qt::Key_3);
    QTest::newRow("a view key, held")
        << Input([](QWidget *widget) { holdKey(widget, Qt::Key_2, 3); });
    QTest::newRow("a wheel turn") << Input([](QWidget *widget) { turnWheel(widget, 120); });
    QTest::newRow("a click on the tree") << Input([](QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, SceneView::pointOnAtStart("tree"));
    });
    QTest::newRow("a tap on the tree") << tapOnTree({QPoint()});
    // Real touch screens report the finger between press and release.
    QTest::newRow("a tap on the tree with updates")
        << tapOnTree({QPoint(), QPoint(1, 0), QPoint(1, 1), QPoint(2, 1)});
    QTest::newRow("a touch that drags")
        << tapOnTree({QPoint(), QPoint(20, 0), QPoint(40, 10), QPoint(60, 20)});
}

// The help covers the middle of the scene; the key, click or touch that
// hides it does nothing else, so the picture is the start picture again.
void InputTest::helpShowsOverTheSceneUntilAKeyOrClick()
{
    QFETCH(Input, dismissal);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage start = view.grab();
    typeQuestionMark(&view.widget);
    const QImage help = view.grab();
    // Over a patch, not a pixel: a letter of the help may fall on any one pixel.
    const QRect middle(help.width() * 9 / 20, help.height() * 9 / 20, help.width() / 10,
                       help.height() / 10);
    QVERIFY2(meanGrey(help, middle) < meanGrey(start, middle),
             "the help's panel does not darken the middle");

    dismissal(&view.widget);
    QVERIFY(!view.probe().clickPending());
    QVERIFY(!view.probe().helpShown());
    QCOMPARE(view.grab(), start);
    QVERIFY(view.probe().houseSelected());
}

void InputTest::modifierAloneKeepsThePicture_data()
{
    QTest::addColumn<Input>("modifier");
    QTest::addColumn<bool>("helpShown");
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifier;
    } modifiers[] = {
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier},
        {"Alt", Qt::Key_Alt, Qt::AltModifier},
        {"Meta", Qt::Key_Meta, Qt::MetaModifier},
        {"AltGr", Qt::Key_AltGr, Qt::GroupSwitchModifier},
        {"Caps Lock", Qt::Key_CapsLock, Qt::NoModifier},
        {"Num Lock", Qt::Key_NumLock, Qt::NoModifier},
    };
    // Each of the keys gets two rows, with the help shown and hidden, since it must neither hide
    // the help nor bring it up.
    for (const auto &row : modifiers) {
        const Input input = modifierAlone(row.key, row.modifier);
        QTest::addRow("%s, help shown", row.name) << input << true;
        QTest::addRow("%s, help hidden", row.name) << input << false;
    }
}

// A modifier pressed alone only prepares another key or a click: it neither
// hides the help nor moves anything.
void InputTest::modifierAloneKeepsThePicture()
{
    QFETCH(Input, modifier);
    QFETCH(bool, helpShown);
    SceneView *view = viewAtStart();
    QVERIFY(view);
    // A row with the help shown leaves it up in the shared window; the next row relies on
    // viewAtStart to put it away.
    if (helpShown)
        QTest::keyClick(&view->widget, Qt::Key_F1);
    const QImage before = view->grab();
    modifier(&view->widget);
    QCOMPARE(view->probe().helpShown(), helpShown);
    QCOMPARE(view->grab(), before);
}

void InputTest::heldTogglesDoNotRepeat_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Repeats>("repeats");
    QTest::newRow("F1") << Qt::Key_F1 << Qt::KeyboardModifiers() << Repeats::Marked;
    QTest::newRow("?") << Qt::Key_Question << Qt::KeyboardModifiers(Qt::ShiftModifier)
                       << Repeats::Marked;
    // Here every repeat looks to Qt like a new press, so the mark on the event cannot be what
    // stops the toggle.
    QTest::newRow("F1, repeats unmarked")
        << Qt::Key_F1 << Qt::KeyboardModifiers() << Repeats::UnmarkedPairs;
}

// Held for a second and a half, a toggle repeats 25 times or so; the help
// shows from the press on and stays, whatever the count.
void InputTest::heldTogglesDoNotRepeat()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Repeats, repeats);
    // One even and one odd count. If every press toggled, 24 repeats would make 25 presses and
    // leave the help shown by luck, but 25 repeats would make 26 and leave it hidden.
    for (const int count : {24, 25}) {
        SceneView view;
        QVERIFY(view.waitForFirstFrame());
        holdKey(&view.widget, key, count, modifiers, repeats);
        QVERIFY2(view.probe().helpShown(), qPrintable(QString("%1 repeats").arg(count)));
    }
}

void InputTest::outlineKeysChooseMethodWidthAndSplit_data()
{
    QTest::addColumn<Input>("input");
    // Held toggles need a window that has seen no release of theirs.
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<bool>("screenSpace");
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("width");
    const auto keys = [](const QVector<Qt::Key> &sequence) {
        return Input([sequence](QWidget *widget) {
            for (const Qt::Key key : sequence)
                QTest::keyClick(widget, key);
        });
    };
    const auto held = [](Qt::Key key, int repeats, Repeats kind) {
        return Input([=](QWidget *widget) { holdKey(widget, key, repeats, {}, kind); });
    };
    QTest::newRow("O") << keys({Qt::Key_O}) << false << true << false << 8;
    QTest::newRow("O, O") << keys({Qt::Key_O, Qt::Key_O}) << false << false << false << 8;
    QTest::newRow("S") << keys({Qt::Key_S}) << false << false << true << 8;
    QTest::newRow("S, S") << keys({Qt::Key_S, Qt::Key_S}) << false << false << false << 8;
    QTest::newRow("O, ]") << keys({Qt::Key_O, Qt::Key_BracketRight}) << false << true << false << 9;
    QTest::newRow("[, [, [") << keys(
                                    {Qt::Key_BracketLeft, Qt::Key_BracketLeft, Qt::Key_BracketLeft})
                             << false << false << false << 5;
    QTest::newRow("] held past 64")
        << held(Qt::Key_BracketRight, 70, Repeats::Marked) << false << false << false << 64;
    QTest::newRow("[ held past 1")
        << held(Qt::Key_BracketLeft, 20, Repeats::UnmarkedPairs) << false << false << false << 1;
    QTest::newRow("Ctrl+O") << keyInput(Qt::Key_O, Qt::ControlModifier) << false << false << false
                            << 8;
    // Like the letters and digits, the brackets leave their shortcuts to others.
    QTest::newRow("Ctrl+]") << keyInput(Qt::Key_BracketRight, Qt::ControlModifier) << false << false
                            << false << 8;
    QTest::newRow("Alt+]") << keyInput(Qt::Key_BracketRight, Qt::AltModifier) << false << false
                           << false << 8;
    QTest::newRow("Ctrl+[") << keyInput(Qt::Key_BracketLeft, Qt::ControlModifier) << false << false
                            << false << 8;
    QTest::newRow("Alt+S") << keyInput(Qt::Key_S, Qt::AltModifier) << false << false << false << 8;
    QTest::newRow("O held") << held(Qt::Key_O, 25, Repeats::Marked) << true << true << false << 8;
    QTest::newRow("S held, repeats unmarked")
        << held(Qt::Key_S, 25, Repeats::UnmarkedPairs) << true << false << true << 8;
}

// The outline's keys set what the frame shows, and a frame drawn as at the
// start again is the start's picture, pixel for pixel.
void InputTest::outlineKeysChooseMethodWidthAndSplit()
{
    QFETCH(Input, input);
    QFETCH(bool, fresh);
    QFETCH(bool, screenSpace);
    QFETCH(bool, split);
    QFETCH(int, width);
    // Owns the new window to the end of the test; view merely points at it or at the shared one.
    std::unique_ptr<SceneView> own;
    if (fresh) {
        own = std::make_unique<SceneView>();
        QVERIFY(own->waitForFirstFrame());
    }
    SceneView *view = fresh ? own.get() : viewAtStart();
    QVERIFY(view);
    // Taken from the same window before the input, so the comparison at the end is between two
    // frames of one window.
    const QImage start = view->grab();
    input(&view->widget);
    const OutlineStyle style = view->widget.outlineStyle();
    QCOMPARE(style.method == OutlineMethod::ScreenSpace, screenSpace);
    QCOMPARE(style.split, split);
    QCOMPARE(style.width, width);
    // The shell alone draws the same at any width of the other band.
    QCOMPARE(view->grab() == start, !screenSpace && !split);
}

void InputTest::quitKeyClosesTheWindow_data()
{
    QTest::addColumn<bool>("helpShown");
    QTest::newRow("over the scene") << false;
    QTest::newRow("over the help") << true;
}

// The platform's own quit key (Ctrl+Q on Linux and Windows).
void InputTest::quitKeyClosesTheWindow()
{
    QFETCH(bool, helpShown);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    if (helpShown)
        typeQuestionMark(&view.widget);
    QCOMPARE(view.probe().helpShown(), helpShown);
    const QKeySequence quit(QKeySequence::Quit);
    QVERIFY(!quit.isEmpty());
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QKeyCombination combination = quit[0];
    QTest::keyClick(&view.widget, combination.key(), combination.keyboardModifiers());
#else
    QTest::keyClick(&view.widget, Qt::Key(quit[0] & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(quit[0] & Qt::KeyboardModifierMask));
#endif
    QVERIFY(!view.widget.isVisible());
}

// Creates the full application that widgets need. The .moc file is included because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(InputTest)
#include "tst_input.moc"

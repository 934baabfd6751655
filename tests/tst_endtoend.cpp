// Drives the real viewer executable with real input (xdotool) and looks at
// its window as a person would (ImageMagick's import). Where the window is
// shown is the run's choice, made in the environment, and every run expects
// the same pictures:
//   (default)                                the test's X server, scale 1;
//   VIEWER_TEST_SCALE=2                      an X server with monitors of scale
//                                            1 and 2, the window moved from the
//                                            first to the second;
//   VIEWER_TEST_DESKTOP=wayland              a Wayland desktop (weston), on an
//                                            output of scale 1;
//   VIEWER_TEST_DESKTOP=wayland with
//   VIEWER_TEST_SCALE=2                      the same desktop, the window opened
//                                            on its output of scale 2.
#include "CameraPose.h"
#include "Colours.h"
#include "Masks.h"
#include "SceneLayout.h"
#include "ScreenProjection.h"
#include "TestProfile.h"
#include "ViewerProcess.h"
#include "ViewerWindow.h"
#include "geometry/ColladaLoader.h"

#include <QFile>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

MeshArrays model(const QString &name)
{
    QFile file(QStringLiteral(VIEWER_MODELS_DIR "/") + name);
    file.open(QIODevice::ReadOnly);
    return ColladaLoader::expand(file.readAll());
}

std::unique_ptr<ViewerWindow> windowOfThisRun()
{
    const int scale = qEnvironmentVariableIntValue("VIEWER_TEST_SCALE") == 2 ? 2 : 1;
    if (qgetenv("VIEWER_TEST_DESKTOP") == "wayland")
        return std::make_unique<WestonViewerWindow>(scale);
    if (scale == 2)
        return std::make_unique<MonitorsViewerWindow>();
    return std::make_unique<X11ViewerWindow>();
}

// Neighbouring device pixels within one logical pixel that differ by more
// than half the range in a channel. A frame drawn in logical pixels and
// scaled up has none: a repeated pixel is equal to itself, and linear
// filtering gives the device pixels of one logical pixel values at most a
// quarter of the range apart. A frame drawn in device pixels has them along
// its sharp edges.
int sharpStepsWithinLogicalPixels(const QImage &frame, int scale)
{
    const auto step = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) > 128 || qAbs(qGreen(a) - qGreen(b)) > 128 ||
               qAbs(qBlue(a) - qBlue(b)) > 128;
    };
    int steps = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            if (x % scale + 1 < scale && x + 1 < frame.width())
                steps += step(frame.pixel(x, y), frame.pixel(x + 1, y));
            if (y % scale + 1 < scale && y + 1 < frame.height())
                steps += step(frame.pixel(x, y), frame.pixel(x, y + 1));
        }
    return steps;
}

// The middle pixel of a window of `size`, where the drags start.
QPoint middleOf(const QSize &size)
{
    return QRect(QPoint(), size).center() + QPoint(1, 1);
}

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void startsWithTheHouseOutlinedAndLabelled();
    void panFollowsThePointerInLogicalPixels();
    void clickOnTheTreeSelectsIt();
    void clickOnTheGroundChangesNothing();
    void clickOnTheHouseSelectsItAgain();
    void helpAnswersTheKeys();
    void keysAndModifiedDragsMoveTheCamera();
    void tabSelectsTheTreeAndHomeGivesBackTheStart();
    void passViewsFollowTheKeysTheCameraAndClicks();
    void dragsAndWheelMoveTheCamera();
    void resizeKeepsTheScene();
    void closingExitsWithStatusZero();

private:
    // Where the camera says each object is in a frame of the window.
    struct Expected
    {
        ScreenProjection projection;
        QImage house;
        QImage tree;
    };
    Expected expected(const QImage &frame) const;
    // Orange pixels in the box where a label anchored at `anchor` hangs.
    static double labelShare(const QImage &frame, const ScreenProjection &projection,
                             const QVector3D &anchor);
    static void verifyHouseSelected(const QImage &frame, const Expected &scene);
    static void verifyTreeSelected(const QImage &frame, const Expected &scene);
    // Gives each input in turn, from the picture `start`; each must change
    // the picture, and `check` looks at the new one.
    void applyEach(const QImage &start, const QVector<std::function<void()>> &inputs,
                   const std::function<void(const QImage &)> &check);

    ViewerProcess viewer;
    std::unique_ptr<ViewerWindow> window;
    // Where the camera should be after the input so far.
    CameraPose pose;
    // What the window showed at the start.
    QImage startPicture;
    MeshArrays houseMesh;
    MeshArrays treeMesh;
};

void EndToEndTest::initTestCase()
{
    houseMesh = model("House.dae");
    treeMesh = model("Tree.dae");
    QVERIFY(houseMesh.vertexCount > 0 && treeMesh.vertexCount > 0);

    // The viewer takes no settings, so the core run asks Mesa: this override
    // makes every context it creates a forward-compatible 3.3 core profile.
    QStringList settings;
    if (testprofile::coreRequested())
        settings << QStringLiteral("MESA_GL_VERSION_OVERRIDE=3.3FC");
    window = windowOfThisRun();
    const QString problem = window->open(viewer, QStringLiteral(VIEWER_EXECUTABLE), settings);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void EndToEndTest::cleanup()
{
    viewer.reportIfFailed();
}

void EndToEndTest::cleanupTestCase()
{
    viewer.stop();
}

EndToEndTest::Expected EndToEndTest::expected(const QImage &frame) const
{
    const ScreenProjection projection = pose.screen(window->logicalSize(frame));
    return {projection, projection.silhouette(houseMesh, QVector3D(0, 0.001f, 0)),
            projection.silhouette(treeMesh, QVector3D(3, 0, 3))};
}

double EndToEndTest::labelShare(const QImage &frame, const ScreenProjection &projection,
                                const QVector3D &anchor)
{
    return orangeShare(frame, scene::labelBox(projection, anchor));
}

void EndToEndTest::verifyHouseSelected(const QImage &frame, const Expected &scene)
{
    QVERIFY(orangeShare(frame, mask::without(mask::ring(scene.house, 2, 3), scene.tree)) > 0.9);
    QCOMPARE(orangeShare(frame, mask::without(mask::ring(scene.tree, 2, 4),
                                              mask::dilated(scene.house, 12))),
             0.0);
    QVERIFY(labelShare(frame, scene.projection, QVector3D(-2, 6, 0)) > 0.05);
    QVERIFY(labelShare(frame, scene.projection, QVector3D(-2, 4.6f, 0)) > 0.05);
}

void EndToEndTest::verifyTreeSelected(const QImage &frame, const Expected &scene)
{
    QVERIFY(orangeShare(frame, mask::without(mask::ring(scene.tree, 2, 3), scene.house)) > 0.9);
    QVERIFY(orangeShare(frame, mask::without(mask::ring(scene.house, 2, 4),
                                             mask::dilated(scene.tree, 12))) < 0.02);
    QVERIFY(labelShare(frame, scene.projection, QVector3D(1, 5, 3)) > 0.05);
    QVERIFY(labelShare(frame, scene.projection, QVector3D(1, 3.6f, 3)) > 0.05);
}

void EndToEndTest::startsWithTheHouseOutlinedAndLabelled()
{
    const QImage frame = window->settledGrab();
    startPicture = frame;
    QCOMPARE(frame.size(), QSize(512, 512) * window->scale());
    verifyHouseSelected(frame, expected(frame));
    if (window->scale() > 1)
        QVERIFY2(sharpStepsWithinLogicalPixels(frame, window->scale()) > 100,
                 "the frame is drawn at fewer pixels than the screen has and scaled up");
}

// A right drag pans the scene by one unit per 100 logical pixels, so the
// pointer's device pixels reach the viewer as logical ones at the screen's
// scale. The drag back leaves the camera where it started.
void EndToEndTest::panFollowsThePointerInLogicalPixels()
{
    const QImage before = window->settledGrab();
    const QPoint centre = QRect(QPoint(), window->logicalSize(before)).center();
    const QPoint drag(-64, 0);
    window->drag(centre, centre + drag, 3);
    pose.pan(drag);
    const QImage panned = window->changedGrab(before);
    const Expected pannedScene = expected(panned);
    // Back before any check, so that a failure here leaves the camera where
    // the later steps expect it.
    window->drag(centre, centre - drag, 3);
    pose.pan(-drag);
    const QImage back = window->changedGrab(panned);

    QVERIFY(panned != before);
    verifyHouseSelected(panned, pannedScene);
    if (QTest::currentTestFailed())
        return;
    verifyHouseSelected(back, expected(back));
}

void EndToEndTest::clickOnTheTreeSelectsIt()
{
    const QImage before = window->settledGrab();
    const Expected start = expected(before);
    window->click(mask::wellInside(start.tree, start.house), 1);
    const QImage frame = window->changedGrab(before);
    verifyTreeSelected(frame, expected(frame));
}

// The click on the ground selects nothing, so the Tab after it selects the
// house, the other object than the tree; Shift+Tab then gives back the picture
// from before the click. Each key changes the picture, so its grab comes
// after the viewer has read the click.
void EndToEndTest::clickOnTheGroundChangesNothing()
{
    const QImage before = window->settledGrab();
    const QPoint ground = expected(before).projection.project(QVector3D(1.5f, 0, 5)).toPoint();
    const QRgb seen = before.pixel(ground * window->scale());
    QVERIFY(qRed(seen) == qGreen(seen) && qGreen(seen) == qBlue(seen) && qRed(seen) > 60);
    window->click(ground, 1);
    ViewerWindow::press({"Tab"});
    const QImage otherSelected = window->changedGrab(before);
    // Back before any check, so that a failure here leaves the tree selected
    // for the later steps.
    ViewerWindow::press({"shift+Tab"});
    const QImage back = window->changedGrab(otherSelected);

    verifyHouseSelected(otherSelected, expected(otherSelected));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(back, before);
}

void EndToEndTest::clickOnTheHouseSelectsItAgain()
{
    const QImage before = window->settledGrab();
    const Expected start = expected(before);
    window->click(mask::wellInside(start.house, start.tree), 1);
    const QImage frame = window->changedGrab(before);
    const Expected scene = expected(frame);
    QVERIFY(orangeShare(frame, mask::without(mask::ring(scene.house, 2, 3), scene.tree)) > 0.9);
    QVERIFY(labelShare(frame, scene.projection, QVector3D(-2, 6, 0)) > 0.05);
}

// ? and F1 show and hide the help, F1 held as long as the keyboard repeats
// it leaves the help shown, and a key with Shift, Ctrl or Alt only hides it.
void EndToEndTest::helpAnswersTheKeys()
{
    const QImage start = window->settledGrab();
    // The mean grey of the window's middle sixteenth.
    const auto middleGrey = [](const QImage &frame) {
        QRect middle(QPoint(), frame.size() / 4);
        middle.moveCenter(frame.rect().center());
        qint64 sum = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                sum += qGray(frame.pixel(x, y));
        return double(sum) / (middle.width() * middle.height());
    };
    const double startGrey = middleGrey(start);
    // The help's dark panel over the middle of the window.
    const auto helpShown = [&](const QImage &frame) { return middleGrey(frame) < 0.7 * startGrey; };
    const auto isStart = [&](const QImage &frame) { return frame == start; };
    const auto expect = [&](const QStringList &keys, const auto &shows, const char *what) {
        ViewerWindow::press(keys);
        const QImage frame = window->awaitedGrab(shows);
        QVERIFY2(shows(frame), qPrintable(keys.join(' ') + ": " + what));
    };

    expect({"question"}, helpShown, "? did not show the help");
    expect({"question"}, isStart, "? did not hide the help");
    expect({"F1"}, helpShown, "F1 did not show the help");
    expect({"F1"}, isStart, "F1 did not hide the help");

    ViewerWindow::holdFor("F1", 1.5);
    const QImage held = window->settledGrab();
    QVERIFY2(helpShown(held), "F1 held did not leave the help shown");
    // Were Tab's Shift or a modifier alone to hide the help, these would
    // pan, turn or select.
    for (const char *key : {"shift+Left", "ctrl+Right", "alt+Up", "shift+Tab"}) {
        expect({key}, isStart, "did more than hide the help");
        expect({"F1"}, helpShown, "F1 did not show the help");
    }
    expect({"shift", "ctrl", "alt", "Tab"}, isStart, "a modifier alone hid the help");
}

// Ctrl and Shift with the left button orbit and pan as the middle and the
// right button do, and never select; each key is worth a 10-pixel drag or a
// wheel notch. The band hugging the house where the expected camera puts it
// shows both.
void EndToEndTest::keysAndModifiedDragsMoveTheCamera()
{
    const QImage start = window->settledGrab();
    const QSize size = window->logicalSize(start);
    const QPoint centre = middleOf(size);
    const QPoint turn(30, 20), pan(-20, 10);
    const QVector<std::function<void()>> inputs = {
        [&] {
            ViewerWindow::hold("ctrl");
            window->drag(centre, centre + turn, 1);
            ViewerWindow::release("ctrl");
            pose.turn(turn, size);
        },
        [&] {
            ViewerWindow::hold("shift");
            window->drag(centre, centre + pan, 1);
            ViewerWindow::release("shift");
            pose.pan(pan);
        },
        [&] {
            ViewerWindow::press({"Right", "Up", "shift+Left", "plus"});
            pose.turn(QPoint(10, 0), size);
            pose.turn(QPoint(0, -10), size);
            pose.pan(QPoint(-10, 0));
            pose.zoom(120);
        },
    };
    applyEach(start, inputs,
              [this](const QImage &after) { verifyHouseSelected(after, expected(after)); });
}

void EndToEndTest::applyEach(const QImage &start, const QVector<std::function<void()>> &inputs,
                             const std::function<void(const QImage &)> &check)
{
    QImage before = start;
    for (int input = 0; input < inputs.size(); ++input) {
        inputs[input]();
        const QImage after = window->changedGrab(before);
        QVERIFY2(after != before,
                 qPrintable(QStringLiteral("input %1 changed nothing").arg(input)));
        check(after);
        if (QTest::currentTestFailed())
            return;
        before = after;
    }
}

// Tab selects the other object as a click on it would; Home brings the
// camera back to its start, pixel for pixel, and keeps the selection.
void EndToEndTest::tabSelectsTheTreeAndHomeGivesBackTheStart()
{
    const QImage before = window->settledGrab();
    ViewerWindow::press({"Tab"});
    const QImage frame = window->changedGrab(before);
    verifyTreeSelected(frame, expected(frame));

    ViewerWindow::press({"Home"});
    pose = CameraPose();
    const QImage home = window->changedGrab(frame);
    const Expected start = expected(home);
    QVERIFY(orangeShare(home, mask::without(mask::ring(start.tree, 2, 3), start.house)) > 0.9);
    ViewerWindow::press({"shift+Tab"});
    const QImage houseAgain = window->changedGrab(home);
    verifyHouseSelected(houseAgain, expected(houseAgain));
    QCOMPARE(houseAgain, startPicture);
}

// Keys 2 to 6 show the passes of the frame, which follow an orbit and a
// click as the frame does; 1 shows the frame again. The house is selected at
// the start, and again at the end.
void EndToEndTest::passViewsFollowTheKeysTheCameraAndClicks()
{
    const QImage start = window->settledGrab();
    const QSize size = window->logicalSize(start);
    const QPoint centre = middleOf(size);

    ViewerWindow::press({"2"});
    QImage stencil = window->changedGrab(start);
    Expected scene = expected(stencil);
    QVERIFY(colourShare(stencil, scene.house, isWhite) > 0.97);
    QVERIFY(colourShare(stencil, mask::without(scene.tree, scene.house), isBlack) > 0.97);

    const QPoint turn(-40, 10);
    window->drag(centre, centre + turn, 2);
    pose.turn(turn, size);
    stencil = window->changedGrab(stencil);
    scene = expected(stencil);
    QVERIFY(colourShare(stencil, scene.house, isWhite) > 0.97);

    window->click(mask::wellInside(scene.tree, scene.house), 1);
    stencil = window->changedGrab(stencil);
    QVERIFY(colourShare(stencil, scene.tree, isWhite) > 0.97);
    QVERIFY(colourShare(stencil, mask::without(scene.house, scene.tree), isBlack) > 0.97);

    ViewerWindow::press({"3"});
    const QImage shell = window->changedGrab(stencil);
    QVERIFY(colourShare(shell, scene.tree, isSolidOrange) > 0.97);
    QVERIFY(colourShare(shell, mask::without(scene.house, mask::dilated(scene.tree, 12)), isBlack) >
            0.97);

    ViewerWindow::press({"4"});
    const QImage band = window->changedGrab(shell);
    QVERIFY(orangeShare(band, mask::ring(scene.tree, 2, 3)) > 0.9);
    QVERIFY(colourShare(band, mask::eroded(scene.tree, 2), isBlack) > 0.97);

    ViewerWindow::press({"5"});
    const QImage pick = window->changedGrab(band);
    QVERIFY(colourShare(pick, mask::without(scene.house, scene.tree), isPureRed) > 0.97);
    QVERIFY(colourShare(pick, mask::without(scene.tree, scene.house), isPureGreen) > 0.97);

    // The labels hang over the tree, as grey fields instead of orange text.
    ViewerWindow::press({"6"});
    const QImage field = window->changedGrab(pick);
    QVERIFY(orangeShare(field, mask::without(mask::ring(scene.tree, 2, 3), scene.house)) > 0.9);
    QVERIFY(labelShare(field, scene.projection, QVector3D(1, 5, 3)) < 0.01);

    window->click(mask::wellInside(scene.house, scene.tree), 1);
    const QImage houseField = window->changedGrab(field);
    QVERIFY(orangeShare(houseField, mask::without(mask::ring(scene.house, 2, 3), scene.tree)) >
            0.9);

    ViewerWindow::press({"1"});
    const QImage frame = window->changedGrab(houseField);
    verifyHouseSelected(frame, expected(frame));
}

void EndToEndTest::dragsAndWheelMoveTheCamera()
{
    const QImage start = window->settledGrab();
    const QSize size = window->logicalSize(start);
    const QPoint centre = middleOf(size);
    const QPoint turn(44, 24), pan(-36, 14);
    const QVector<std::function<void()>> inputs = {
        [&] { window->drag(centre, centre + turn, 2); },
        [&] { window->drag(centre, centre + pan, 3); },
        [&] { window->click(centre, 4); },
        [&] {
            window->click(centre, 5);
            window->click(centre, 5);
        },
    };
    applyEach(start, inputs, [](const QImage &) {});
    if (QTest::currentTestFailed())
        return;
    pose.turn(turn, size);
    pose.pan(pan);
    pose.zoom(120 - 2 * 120);
}

// The band still hugs the house where the new window's aspect ratio puts it.
void EndToEndTest::resizeKeepsTheScene()
{
    const QSize size(640, 400);
    const QImage before = window->settledGrab();
    const QString problem = window->resize(size);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage frame = window->changedGrab(before);
    QCOMPARE(window->logicalSize(frame), size);
    const Expected scene = expected(frame);
    QVERIFY(orangeShare(frame, mask::without(mask::ring(scene.house, 2, 3), scene.tree)) > 0.9);
}

void EndToEndTest::closingExitsWithStatusZero()
{
    const QString problem = window->close();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(viewer.waitForExit(10000));
    QVERIFY(viewer.exitedWithStatusZero());
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_endtoend.moc"

// Drives the real viewer executable with real input (xdotool) and looks at
// its window as a person would (the X server's pixels). Where the window is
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
#include "Expectations.h"
#include "Masks.h"
#include "Reported.h"
#include "SceneLayout.h"
#include "ScreenProjection.h"
#include "TestProfile.h"
#include "ViewerProcess.h"
#include "ViewerWindow.h"
#include "geometry/ColladaLoader.h"

#include <QFile>
#include <QtTest>
#include <functional>
#include <initializer_list>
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

QStringList repeated(const QString &key, int times)
{
    QStringList keys;
    for (int time = 0; time < times; ++time)
        keys << key;
    return keys;
}

// How long a step waits for its picture: a loaded machine may take seconds
// to start, draw or answer.
constexpr int pictureDeadline = 20000;

// The ctest name of this run, for the pictures it leaves when a step fails.
QString runName()
{
    QString name = QStringLiteral("tst_endtoend");
    if (testprofile::coreRequested())
        name += QStringLiteral("_core");
    if (qgetenv("VIEWER_TEST_DESKTOP") == "wayland")
        name += QStringLiteral("_wayland");
    if (qEnvironmentVariableIntValue("VIEWER_TEST_SCALE") == 2)
        name += QStringLiteral("_scale2");
    return name;
}

} // namespace

// Grabs until the window shows what `check` looks for, or the deadline
// passes: then the test function fails, saying what the last picture lacked
// and where it is saved.
#define AWAIT_PICTURE(picture, check)                                                              \
    do {                                                                                           \
        const QString problem = awaitPicture(picture, check);                                      \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
    } while (false)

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
    void outlineKeysSwitchResizeAndSplitTheBand();
    void dragsAndWheelMoveTheCamera();
    void resizeKeepsTheScene();
    void closingExitsWithStatusZero();

private:
    // What a picture lacks of what a step expects; empty when it shows it.
    using Check = std::function<QStringList(const QImage &)>;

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
    // The object's band where the camera puts it, the other one without,
    // and its two labels.
    QStringList selected(const QImage &frame, bool tree) const;
    QStringList houseSelected(const QImage &frame) const { return selected(frame, false); }
    QStringList treeSelected(const QImage &frame) const { return selected(frame, true); }
    QStringList houseRingOrange(const QImage &frame) const;
    // The house's band reaching from the silhouette out to `width` logical
    // pixels and no farther, the tree's labels left out.
    QStringList houseBandOfWidth(const QImage &frame, int width) const;
    // `check`, in a picture other than `before`.
    static Check changedFrom(const QImage &before, const Check &check);
    // Fills `picture` with the first grab that `check` passes and returns an
    // empty string; else the last grab, and what it lacked.
    QString awaitPicture(QImage &picture, const Check &check);
    // Gives each input in turn; each must change the picture to one that
    // `check` passes.
    void applyEach(const QVector<std::function<void()>> &inputs, const Check &check);

    ViewerProcess viewer;
    std::unique_ptr<ViewerWindow> window;
    // Where the camera should be after the input so far.
    CameraPose pose;
    // What the window showed at the start.
    QImage startPicture;
    // The picture the last step waited for, where the next one starts.
    QImage shown;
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
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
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

QStringList EndToEndTest::selected(const QImage &frame, bool tree) const
{
    const Expected scene = expected(frame);
    const QImage &object = tree ? scene.tree : scene.house;
    const QImage &other = tree ? scene.house : scene.tree;
    const QString name = tree ? QStringLiteral("the tree") : QStringLiteral("the house");
    const QString otherName = tree ? QStringLiteral("the house") : QStringLiteral("the tree");
    const QVector3D upperLabel = tree ? QVector3D(1, 5, 3) : QVector3D(-2, 6, 0);
    const QVector3D lowerLabel = tree ? QVector3D(1, 3.6f, 3) : QVector3D(-2, 4.6f, 0);
    // None around the tree; around the house a trace, under 2 %.
    const double otherBand =
        orangeShare(frame, mask::without(mask::ring(other, 2, 4), mask::dilated(object, 12)));
    return unmet({
        {name + "'s band",
         orangeShare(frame, mask::without(mask::ring(object, 2, 3), other)) > 0.9},
        {"no band around " + otherName, tree ? otherBand < 0.02 : otherBand == 0.0},
        {name + "'s upper label", labelShare(frame, scene.projection, upperLabel) > 0.05},
        {name + "'s lower label", labelShare(frame, scene.projection, lowerLabel) > 0.05},
    });
}

QStringList EndToEndTest::houseRingOrange(const QImage &frame) const
{
    const Expected scene = expected(frame);
    return unmet(
        {{"the house's band",
          orangeShare(frame, mask::without(mask::ring(scene.house, 2, 3), scene.tree)) > 0.9}});
}

QStringList EndToEndTest::houseBandOfWidth(const QImage &frame, int width) const
{
    const Expected scene = expected(frame);
    // The projected silhouette may stray a pixel from the drawn one, and the
    // rings grow square: the near one stays within the width on diagonals.
    const QImage near = mask::without(mask::ring(scene.house, 2, width * 2 / 3), scene.tree);
    const QImage beyond = mask::without(mask::ring(scene.house, width + 2, width + 4),
                                        mask::dilated(scene.tree, width + 4));
    return unmet({
        {QStringLiteral("the house's band out to %1 px").arg(width),
         orangeShare(frame, near) > 0.9},
        {QStringLiteral("no band beyond %1 px").arg(width + 2), orangeShare(frame, beyond) < 0.1},
    });
}

EndToEndTest::Check EndToEndTest::changedFrom(const QImage &before, const Check &check)
{
    return [before, check](const QImage &picture) {
        return unmet({{"a change from the picture before", picture != before}}) + check(picture);
    };
}

QString EndToEndTest::awaitPicture(QImage &picture, const Check &check)
{
    QStringList missing;
    const bool seen = QTest::qWaitFor(
        [&] {
            picture = window->grab();
            missing = picture.isNull() ? QStringList{QStringLiteral("a picture of the window")}
                                       : check(picture);
            return missing.isEmpty();
        },
        pictureDeadline);
    if (seen) {
        shown = picture;
        return QString();
    }
    const QString saved = QDir::current().absoluteFilePath(
        QStringLiteral("%1-%2.png").arg(runName(), QTest::currentTestFunction()));
    if (picture.isNull() || !picture.save(saved))
        return QStringLiteral("after %1 s the window still lacks: %2 (no picture saved)")
            .arg(pictureDeadline / 1000)
            .arg(missing.join(QStringLiteral(", ")));
    return QStringLiteral("after %1 s the window still lacks: %2; its last picture is %3")
        .arg(pictureDeadline / 1000)
        .arg(missing.join(QStringLiteral(", ")), saved);
}

void EndToEndTest::applyEach(const QVector<std::function<void()>> &inputs, const Check &check)
{
    for (int input = 0; input < inputs.size(); ++input) {
        inputs[input]();
        QImage after;
        const QString problem = awaitPicture(after, changedFrom(shown, check));
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("input %1: ").arg(input) + problem));
    }
}

void EndToEndTest::startsWithTheHouseOutlinedAndLabelled()
{
    const int scale = window->scale();
    const auto drawnAtTheScreensPixels = [&](const QImage &frame) {
        return unmet({
                   {"the window's size in device pixels", frame.size() == QSize(512, 512) * scale},
                   // A frame drawn at fewer pixels than the screen has and
                   // scaled up has no sharp edges within a logical pixel.
                   {"a frame drawn in device pixels",
                    scale == 1 || sharpStepsWithinLogicalPixels(frame, scale) > 100},
               }) +
               (frame.size() == QSize(512, 512) * scale ? houseSelected(frame) : QStringList());
    };
    AWAIT_PICTURE(startPicture, drawnAtTheScreensPixels);
}

// A right drag pans the scene by one unit per 100 logical pixels, so the
// pointer's device pixels reach the viewer as logical ones at the screen's
// scale. The drag back leaves the camera where it started.
void EndToEndTest::panFollowsThePointerInLogicalPixels()
{
    const QImage before = shown;
    const QPoint centre = QRect(QPoint(), window->logicalSize(before)).center();
    const QPoint drag(-64, 0);
    const auto selected = [this](const QImage &frame) { return houseSelected(frame); };
    window->drag(centre, centre + drag, 3);
    pose.pan(drag);
    QImage panned;
    const QString pannedProblem = awaitPicture(panned, changedFrom(before, selected));
    // Back before failing, so that a pan drawn wrongly leaves the camera
    // where the later steps expect it.
    window->drag(centre, centre - drag, 3);
    pose.pan(-drag);
    QVERIFY2(pannedProblem.isEmpty(), qPrintable(pannedProblem));
    QImage back;
    AWAIT_PICTURE(back, changedFrom(panned, selected));
}

void EndToEndTest::clickOnTheTreeSelectsIt()
{
    const Expected start = expected(shown);
    window->click(mask::wellInside(start.tree, start.house), 1);
    QImage frame;
    AWAIT_PICTURE(frame, [this](const QImage &picture) { return treeSelected(picture); });
}

// The click on the ground selects nothing, so the Tab after it selects the
// house, the other object than the tree; Shift+Tab then gives back the picture
// from before the click. Were the Tab read before the click, it would select
// the house too, but the click on the ground would leave it selected.
void EndToEndTest::clickOnTheGroundChangesNothing()
{
    const QImage before = shown;
    const QPoint ground = expected(before).projection.project(QVector3D(1.5f, 0, 5)).toPoint();
    const QRgb seen = before.pixel(ground * window->scale());
    QVERIFY(qRed(seen) == qGreen(seen) && qGreen(seen) == qBlue(seen) && qRed(seen) > 60);
    window->click(ground, 1);
    ViewerWindow::press({"Tab"});
    QImage otherSelected;
    const QString selectedProblem = awaitPicture(
        otherSelected, [this](const QImage &picture) { return houseSelected(picture); });
    // Back before failing, so that a failure here leaves the tree selected
    // for the later steps.
    ViewerWindow::press({"shift+Tab"});
    QVERIFY2(selectedProblem.isEmpty(), qPrintable(selectedProblem));
    QImage back;
    AWAIT_PICTURE(back, [&](const QImage &picture) {
        return unmet({{"the picture from before the click", picture == before}});
    });
}

void EndToEndTest::clickOnTheHouseSelectsItAgain()
{
    const Expected start = expected(shown);
    window->click(mask::wellInside(start.house, start.tree), 1);
    QImage frame;
    AWAIT_PICTURE(frame, [this](const QImage &picture) {
        const Expected scene = expected(picture);
        return houseRingOrange(picture) +
               unmet({{"the house's upper label",
                       labelShare(picture, scene.projection, QVector3D(-2, 6, 0)) > 0.05}});
    });
}

// ? and F1 show and hide the help, F1 held as long as the keyboard repeats
// it leaves the help shown, and a key with Shift, Ctrl or Alt only hides it.
void EndToEndTest::helpAnswersTheKeys()
{
    const QImage start = shown;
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
    const Check helpShown = [&](const QImage &frame) {
        return unmet({{"the help", middleGrey(frame) < 0.7 * startGrey}});
    };
    const Check isStart = [&](const QImage &frame) {
        return unmet({{"the picture from before the help", frame == start}});
    };
    // Presses each step's keys and waits for the picture they must bring.
    const auto answers = [&](const QVector<QPair<QStringList, Check>> &steps) {
        for (const auto &step : steps) {
            ViewerWindow::press(step.first);
            QImage frame;
            const QString problem = awaitPicture(frame, step.second);
            if (!problem.isEmpty())
                return step.first.join(' ') + ": " + problem;
        }
        return QString();
    };

    QString problem = answers({{{"question"}, helpShown},
                               {{"question"}, isStart},
                               {{"F1"}, helpShown},
                               {{"F1"}, isStart}});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Each repeat the viewer took for a press would toggle the help, so the
    // picture changes until the last of them is read.
    ViewerWindow::holdFor("F1", 1.5);
    QVERIFY2(helpShown(window->settledGrab()).isEmpty(), "F1 held did not leave the help shown");
    // Were Tab's Shift or a modifier alone to hide the help, these would
    // pan, turn or select.
    problem = answers({{{"shift+Left"}, isStart},
                       {{"F1"}, helpShown},
                       {{"ctrl+Right"}, isStart},
                       {{"F1"}, helpShown},
                       {{"alt+Up"}, isStart},
                       {{"F1"}, helpShown},
                       {{"shift+Tab"}, isStart},
                       {{"F1"}, helpShown},
                       {{"shift", "ctrl", "alt", "Tab"}, isStart}});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Ctrl and Shift with the left button orbit and pan as the middle and the
// right button do, and never select; each key is worth a 10-pixel drag or a
// wheel notch. The band hugging the house where the expected camera puts it
// shows both.
void EndToEndTest::keysAndModifiedDragsMoveTheCamera()
{
    const QSize size = window->logicalSize(shown);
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
    applyEach(inputs, [this](const QImage &after) { return houseSelected(after); });
}

// Tab selects the other object as a click on it would; Home brings the
// camera back to its start, pixel for pixel, and keeps the selection.
void EndToEndTest::tabSelectsTheTreeAndHomeGivesBackTheStart()
{
    ViewerWindow::press({"Tab"});
    QImage frame;
    AWAIT_PICTURE(frame, [this](const QImage &picture) { return treeSelected(picture); });

    ViewerWindow::press({"Home"});
    pose = CameraPose();
    QImage home;
    AWAIT_PICTURE(home, changedFrom(frame, [this](const QImage &picture) {
                      const Expected start = expected(picture);
                      return unmet(
                          {{"the tree's band where the camera starts",
                            orangeShare(picture, mask::without(mask::ring(start.tree, 2, 3),
                                                               start.house)) > 0.9}});
                  }));
    ViewerWindow::press({"shift+Tab"});
    QImage houseAgain;
    AWAIT_PICTURE(houseAgain, [this](const QImage &picture) {
        return unmet({{"the start picture", picture == startPicture}});
    });
}

// Keys 2 to 6 show the passes of the frame, which follow an orbit and a
// click as the frame does; 1 shows the frame again. The house is selected at
// the start, and again at the end.
void EndToEndTest::passViewsFollowTheKeysTheCameraAndClicks()
{
    const QSize size = window->logicalSize(shown);
    const QPoint centre = middleOf(size);
    // The selected object white on black; the other one black.
    const auto stencilOf = [this](bool treeSelected) -> Check {
        return [this, treeSelected](const QImage &stencil) {
            const Expected scene = expected(stencil);
            const QImage &selected = treeSelected ? scene.tree : scene.house;
            const QImage &other = treeSelected ? scene.house : scene.tree;
            return unmet({
                {"the selected object white", colourShare(stencil, selected, isWhite) > 0.97},
                {"the other object black",
                 colourShare(stencil, mask::without(other, selected), isBlack) > 0.97},
            });
        };
    };

    ViewerWindow::press({"2"});
    QImage stencil;
    AWAIT_PICTURE(stencil, stencilOf(false));

    const QPoint turn(-40, 10);
    window->drag(centre, centre + turn, 2);
    pose.turn(turn, size);
    AWAIT_PICTURE(stencil, changedFrom(stencil, stencilOf(false)));

    const Expected scene = expected(stencil);
    window->click(mask::wellInside(scene.tree, scene.house), 1);
    AWAIT_PICTURE(stencil, stencilOf(true));

    ViewerWindow::press({"3"});
    QImage shell;
    AWAIT_PICTURE(shell, [&](const QImage &picture) {
        return unmet({
            {"the tree's shell solid orange",
             colourShare(picture, scene.tree, isSolidOrange) > 0.97},
            {"the house black",
             colourShare(picture, mask::without(scene.house, mask::dilated(scene.tree, 12)),
                         isBlack) > 0.97},
        });
    });

    ViewerWindow::press({"4"});
    QImage band;
    AWAIT_PICTURE(band, [&](const QImage &picture) {
        return unmet({
            {"the tree's band", orangeShare(picture, mask::ring(scene.tree, 2, 3)) > 0.9},
            {"black inside the band",
             colourShare(picture, mask::eroded(scene.tree, 2), isBlack) > 0.97},
        });
    });

    ViewerWindow::press({"5"});
    QImage pick;
    AWAIT_PICTURE(pick, [&](const QImage &picture) {
        return unmet({
            {"the house red",
             colourShare(picture, mask::without(scene.house, scene.tree), isPureRed) > 0.97},
            {"the tree green",
             colourShare(picture, mask::without(scene.tree, scene.house), isPureGreen) > 0.97},
        });
    });

    // The labels hang over the tree, as grey fields instead of orange text.
    ViewerWindow::press({"6"});
    QImage field;
    AWAIT_PICTURE(field, [&](const QImage &picture) {
        return unmet({
            {"the tree's band",
             orangeShare(picture, mask::without(mask::ring(scene.tree, 2, 3), scene.house)) > 0.9},
            {"grey labels", labelShare(picture, scene.projection, QVector3D(1, 5, 3)) < 0.01},
        });
    });

    window->click(mask::wellInside(scene.house, scene.tree), 1);
    AWAIT_PICTURE(field, changedFrom(field, [this](const QImage &picture) {
                      return houseRingOrange(picture);
                  }));

    ViewerWindow::press({"1"});
    QImage frame;
    AWAIT_PICTURE(frame, [this](const QImage &picture) { return houseSelected(picture); });
}

// O switches the house's band to the screen-space one, 8 px wide at the
// start; ] and [ widen and narrow it; views 2 to 4 show its steps; S splits
// the frame through the house; O again gives back the shell's picture.
void EndToEndTest::outlineKeysSwitchResizeAndSplitTheBand()
{
    const QImage shellFrame = shown;
    ViewerWindow::press({"o"});
    QImage frame;
    AWAIT_PICTURE(frame, changedFrom(shellFrame, [this](const QImage &picture) {
                      return houseBandOfWidth(picture, 8);
                  }));
    ViewerWindow::press(repeated(QStringLiteral("bracketright"), 8));
    AWAIT_PICTURE(frame, [this](const QImage &picture) { return houseBandOfWidth(picture, 16); });
    ViewerWindow::press(repeated(QStringLiteral("bracketleft"), 12));
    AWAIT_PICTURE(frame, [this](const QImage &picture) { return houseBandOfWidth(picture, 4); });

    const Expected scene = expected(frame);
    const QImage houseAlone = mask::without(scene.house, mask::dilated(scene.tree, 12));
    ViewerWindow::press({"2"});
    QImage step;
    AWAIT_PICTURE(step, [&](const QImage &picture) {
        return unmet(
            {{"the mask: the house white", colourShare(picture, houseAlone, isWhite) > 0.97},
             {"the tree black",
              colourShare(picture, mask::without(scene.tree, scene.house), isBlack) > 0.97}});
    });
    // The band's check allows a pixel either way, so the frame above may be
    // one of the last narrowing keys early; the viewer took the keys in
    // order, so the frame after the mask has them all.
    ViewerWindow::press({"1"});
    AWAIT_PICTURE(frame, changedFrom(step, [this](const QImage &picture) {
                      return houseBandOfWidth(picture, 4);
                  }));
    ViewerWindow::press({"3"});
    AWAIT_PICTURE(step, [&](const QImage &picture) {
        const auto darkGrey = [](QRgb pixel) {
            return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) &&
                   qRed(pixel) > 0 && qRed(pixel) < 200;
        };
        return unmet(
            {{"the distance: the house black", colourShare(picture, houseAlone, isBlack) > 0.97},
             {"grey next to it",
              colourShare(picture, mask::without(mask::ring(scene.house, 2, 3), scene.tree),
                          darkGrey) > 0.9},
             {"white far away", colourShare(picture,
                                            mask::without(mask::ring(scene.house, 12, 14),
                                                          mask::dilated(scene.tree, 14)),
                                            isWhite) > 0.9}});
    });
    ViewerWindow::press({"4"});
    AWAIT_PICTURE(step, [&](const QImage &picture) {
        return unmet({{"the band", orangeShare(picture, mask::ring(scene.house, 2, 3)) > 0.9},
                      {"black inside it", colourShare(picture, houseAlone, isBlack) > 0.97}});
    });
    ViewerWindow::press({"1"});
    AWAIT_PICTURE(step, [&](const QImage &picture) {
        return unmet({{"the frame again", picture == frame}});
    });

    // The divider is a light line over the left half's last column, which
    // lies in the middle half of the house.
    ViewerWindow::press({"s"});
    QRect house;
    for (int y = 0; y < scene.house.height(); ++y)
        for (int x = 0; x < scene.house.width(); ++x)
            if (mask::isSet(scene.house, x, y))
                house |= QRect(x, y, 1, 1);
    QImage split;
    AWAIT_PICTURE(split, changedFrom(frame, [&](const QImage &picture) {
                      const int scale = window->scale();
                      const auto isDivider = [&](int column) {
                          const int divider = column * scale;
                          int lighter = 0;
                          for (int y = 0; y < picture.height(); ++y)
                              lighter += qGray(picture.pixel(divider, y)) >
                                         qGray(picture.pixel(divider + scale, y));
                          return lighter > picture.height() * 9 / 10;
                      };
                      bool found = false;
                      for (int column = house.left() + house.width() / 4;
                           column < house.right() - house.width() / 4; ++column)
                          found = found || isDivider(column);
                      return unmet({{"the divider through the house", found}});
                  }));
    ViewerWindow::press({"s", "o"});
    AWAIT_PICTURE(frame, [&](const QImage &picture) {
        return unmet({{"the shell's frame again", picture == shellFrame}});
    });
}

// Each drag and wheel notch moves the band with the house where the expected
// camera puts it.
void EndToEndTest::dragsAndWheelMoveTheCamera()
{
    const QSize size = window->logicalSize(shown);
    const QPoint centre = middleOf(size);
    const QPoint turn(44, 24), pan(-36, 14);
    const QVector<std::function<void()>> inputs = {
        [&] {
            window->drag(centre, centre + turn, 2);
            pose.turn(turn, size);
        },
        [&] {
            window->drag(centre, centre + pan, 3);
            pose.pan(pan);
        },
        [&] {
            window->click(centre, 4);
            pose.zoom(120);
        },
        [&] {
            window->click(centre, 5);
            window->click(centre, 5);
            pose.zoom(-2 * 120);
        },
    };
    applyEach(inputs, [this](const QImage &after) { return houseRingOrange(after); });
}

// The band still hugs the house where the new window's aspect ratio puts it.
void EndToEndTest::resizeKeepsTheScene()
{
    const QSize size(640, 400);
    const QString problem = window->resize(size);
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    QImage frame;
    AWAIT_PICTURE(frame, [&](const QImage &picture) {
        return unmet({{"the new size", window->logicalSize(picture) == size}}) +
               (window->logicalSize(picture) == size ? houseRingOrange(picture) : QStringList());
    });
}

void EndToEndTest::closingExitsWithStatusZero()
{
    const QString problem = window->close();
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    QVERIFY(viewer.waitForExit(10000));
    QVERIFY(viewer.exitedWithStatusZero());
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_endtoend.moc"

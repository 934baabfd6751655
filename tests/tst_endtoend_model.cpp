// The real viewer executable on model files of the user's, driven with real
// input (xdotool) on an X server of the test's own and seen as the server
// holds its window's pixels. Where each object lies comes from the viewer's
// pick image, captured at the window's size, where object i is the colour
// i + 1; the model's known layout tells which object is which.
#include "Colours.h"
#include "Expectations.h"
#include "Masks.h"
#include "ModelFiles.h"
#include "Reported.h"
#include "TestProfile.h"
#include "ViewerProcess.h"
#include "ViewerRun.h"
#include "XWindow.h"
#include "XvfbServer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <assimp/scene.h>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

const QString executable = QStringLiteral(VIEWER_EXECUTABLE);
const QString plainTitle = QStringLiteral("Stencil Outlining. OpenGL 3.3, Qt5, Quorrel");
const QString plainTitlePattern =
    QStringLiteral("^Stencil Outlining\\. OpenGL 3\\.3, Qt5, Quorrel$");
// The window and every capture share one size, so that the pick image's
// pixels are the window's.
const QString windowSize = QStringLiteral("512x512");

using viewerrun::deadline;

// The title a window showing `file` has.
QString modelTitlePattern(const QString &file)
{
    return QStringLiteral("^") + QRegularExpression::escape(file) + QStringLiteral(" \u2014 ") +
           QRegularExpression::escape(plainTitle) + QStringLiteral("$");
}

// The start of that title, for xdotool's search: a POSIX pattern, where only
// the dot needs escaping.
QString modelWindowPattern(const QString &file)
{
    return QStringLiteral("^") + QString(file).replace(QLatin1Char('.'), QStringLiteral("\\.")) +
           QStringLiteral(" \u2014 ");
}

// The pixels of object `index` in a pick image.
QImage objectPixels(const QImage &pick, int index)
{
    const QRgb colour = QRgb(index + 1);
    return mask::of(pick, [colour](QRgb pixel) { return (pixel & 0xFFFFFF) == colour; });
}

// A point of `area` well away from its edges, which multisampling blurs.
QPoint centreOf(const QImage &area)
{
    return mask::innermost(mask::eroded(area, 3));
}

// Most of the ring just outside `object` is orange: its band. Pixels near
// `others` are left out, where their own edges may blur it.
bool outlined(const QImage &frame, const QImage &object, const QImage &others)
{
    return orangeShare(frame, mask::without(mask::ring(object, 2, 3), mask::dilated(others, 4))) >
           0.9;
}

// Hardly any of the ring is orange: at most a label's letters reach it.
bool notOutlined(const QImage &frame, const QImage &object, const QImage &others)
{
    return orangeShare(frame, mask::without(mask::ring(object, 2, 4), mask::dilated(others, 12))) <
           0.05;
}

// The silhouette's pixels with no orange within `reach` pixels outside the
// silhouette: where the band round it has a gap.
int gapsInTheBand(const QImage &frame, const QImage &silhouette, int reach)
{
    const QImage orange = mask::without(mask::of(frame, isOrange), silhouette);
    const QImage edge = mask::without(silhouette, mask::eroded(silhouette, 1));
    return mask::count(mask::without(edge, mask::dilated(orange, reach)));
}

void press(const QStringList &keys)
{
    xwindow::run(QStringLiteral("xdotool"), QStringList{"key", "--delay", "50"} + keys);
}

} // namespace

// Waits for the window to show what `check` looks for; fails the test
// function with what the last picture lacked, and saves it, when it never
// does.
#define AWAIT_PICTURE(picture, check)                                                              \
    do {                                                                                           \
        const QString problem = awaitPicture(picture, check);                                      \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
    } while (false)

#define AWAIT_TITLE(pattern)                                                                       \
    do {                                                                                           \
        const QString problem = awaitTitle(pattern);                                               \
        QVERIFY2(problem.isEmpty(), reported(problem).constData());                                \
    } while (false)

class EndToEndModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void opensWithTheFirstObjectOutlined();
    void clickSelectsTheHandInBothMethods();
    void cubeBandHasNoGapInEitherMethod();
    void ctrlOOpensTheTypedFile();
    void bGoesBackToTheBuiltInScene();
    void brokenFileLeavesTheSceneWithOneLine();

private:
    using Check = viewerrun::Check;

    QString writeModel(const aiScene &scene, const QString &name) const;
    // One frame of the viewer's own capture, with `arguments` besides the
    // capture's.
    QImage capture(const QStringList &arguments, const QString &name) const;
    // Starts the viewer on `arguments` and finds its window by its title.
    QString open(const QStringList &arguments, const QString &titlePattern);
    void click(const QPoint &at) const;
    QString title() const;
    QString awaitTitle(const QString &pattern);
    QString awaitPicture(QImage &picture, const Check &check) const;

    QTemporaryDir folder;
    std::unique_ptr<XvfbServer> server;
    ViewerProcess viewer;
    QString window;
    QString partsFile;
    QString cubeFile;
    QString brokenFile;
    // Each object's pixels in the window, from the pick captures.
    QImage base, arm, hand, cube;
    QImage builtInScene;
};

void EndToEndModelTest::initTestCase()
{
    QVERIFY(folder.isValid());
    partsFile = writeModel(*modelfiles::namedNodes(), QStringLiteral("parts.glb"));
    cubeFile = writeModel(*modelfiles::cube(), QStringLiteral("cube.glb"));
    QVERIFY(!partsFile.isEmpty() && !cubeFile.isEmpty());
    // Bytes no reader takes for a model; a fixed seed, so that every run
    // opens the same file.
    brokenFile = folder.filePath(QStringLiteral("broken.glb"));
    QFile broken(brokenFile);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    QRandomGenerator bytes(20240611);
    for (int word = 0; word < 4096; ++word) {
        const quint32 value = bytes.generate();
        broken.write(reinterpret_cast<const char *>(&value), sizeof value);
    }
    broken.close();

    server = std::make_unique<XvfbServer>(QSize(1920, 1200));
    QVERIFY2(server->isRunning(), qPrintable(server->error()));
    qputenv("DISPLAY", server->display().toLatin1());

    const QImage partsPick = capture({partsFile, "--view", "pick"}, "parts-pick.png");
    const QImage cubePick = capture({cubeFile, "--view", "pick"}, "cube-pick.png");
    builtInScene = capture({}, "built-in.png");
    QVERIFY(!partsPick.isNull() && !cubePick.isNull() && !builtInScene.isNull());
    base = objectPixels(partsPick, 0);
    arm = objectPixels(partsPick, 1);
    hand = objectPixels(partsPick, 2);
    cube = objectPixels(cubePick, 0);
    // The layout the file was written with: the hand, half the arm's size,
    // above the arm; the base beside the arm, as large as it.
    const int handArea = mask::count(hand), armArea = mask::count(arm);
    QVERIFY2(handArea > 200 && armArea > 2 * handArea && mask::count(base) > 2 * handArea,
             qPrintable(QStringLiteral("base %1, arm %2, hand %3 pixels")
                            .arg(mask::count(base))
                            .arg(armArea)
                            .arg(handArea)));
    QVERIFY(centreOf(hand).y() < centreOf(arm).y());
    QVERIFY(mask::count(cube) > 2000);
}

void EndToEndModelTest::cleanup()
{
    viewer.reportIfFailed();
}

void EndToEndModelTest::cleanupTestCase()
{
    viewer.stop();
}

QString EndToEndModelTest::writeModel(const aiScene &scene, const QString &name) const
{
    const QString path = folder.filePath(name);
    QString error;
    if (!modelfiles::write(scene, modelfiles::Format::Glb, path, &error)) {
        qWarning().noquote() << name << error;
        return QString();
    }
    return path;
}

QImage EndToEndModelTest::capture(const QStringList &arguments, const QString &name) const
{
    return viewerrun::capture(executable, arguments + QStringList{"--size", windowSize},
                              folder.filePath(name));
}

QString EndToEndModelTest::open(const QStringList &arguments, const QString &titlePattern)
{
    viewer.stop();
    if (!viewer.start(executable, viewerrun::settings(), {},
                      arguments + QStringList{"--size", windowSize}))
        return QStringLiteral("the viewer did not start");
    window = xwindow::find(titlePattern);
    if (window.isEmpty())
        return QStringLiteral("no window titled %1; %2").arg(titlePattern, viewer.fate());
    // Shown with no window manager, the window takes the focus itself.
    if (!viewerrun::awaitFocus(window))
        return QStringLiteral("the window never took the keyboard focus; ") + viewer.fate();
    return QString();
}

void EndToEndModelTest::click(const QPoint &at) const
{
    xwindow::run(QStringLiteral("xdotool"),
                 {"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()),
                  "click", "1"});
}

QString EndToEndModelTest::title() const
{
    return QString::fromUtf8(xwindow::run(QStringLiteral("xdotool"), {"getwindowname", window}))
        .trimmed();
}

QString EndToEndModelTest::awaitTitle(const QString &pattern)
{
    const QRegularExpression expected(pattern);
    QString last;
    if (QTest::qWaitFor(
            [&] {
                last = title();
                return expected.match(last).hasMatch();
            },
            deadline))
        return QString();
    return QStringLiteral("after %1 s the window's title is \"%2\", not one matching %3; %4")
        .arg(deadline / 1000)
        .arg(last, pattern, viewer.fate());
}

QString EndToEndModelTest::awaitPicture(QImage &picture, const Check &check) const
{
    return viewerrun::awaitPicture(window, picture, check, QStringLiteral("tst_endtoend_model"));
}

// The first object in the file's order is selected: its band shows where
// the pick image has it, and the others have none.
void EndToEndModelTest::opensWithTheFirstObjectOutlined()
{
    const QString problem = open({partsFile}, modelWindowPattern(QStringLiteral("parts.glb")));
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    AWAIT_TITLE(modelTitlePattern(QStringLiteral("parts.glb")));
    QImage frame;
    AWAIT_PICTURE(frame, [this](const QImage &picture) {
        const QImage armAndHand = mask::united(arm, hand);
        return unmet({
            {"the window's size", picture.size() == base.size()},
            {"the base's band", outlined(picture, base, armAndHand)},
            {"no band round the arm", notOutlined(picture, arm, mask::united(base, hand))},
            {"no band round the hand", notOutlined(picture, hand, mask::united(base, arm))},
        });
    });
}

// A click in the middle of the hand's pixels moves the band there; O then
// puts the screen-space band round it instead.
void EndToEndModelTest::clickSelectsTheHandInBothMethods()
{
    const QImage others = mask::united(base, arm);
    const auto handSelected = [&](const QImage &picture) {
        return unmet({
            {"the hand's band", outlined(picture, hand, others)},
            {"no band round the base", notOutlined(picture, base, mask::united(arm, hand))},
        });
    };
    click(centreOf(hand));
    QImage shell;
    AWAIT_PICTURE(shell, handSelected);
    press({"o"});
    QImage screenSpace;
    AWAIT_PICTURE(screenSpace, [&](const QImage &picture) {
        return unmet({{"a change from the shell's picture", picture != shell}}) +
               handSelected(picture);
    });
}

// The cube's band, with each method, has orange next to every pixel of the
// silhouette's edge: no corner or edge left bare.
void EndToEndModelTest::cubeBandHasNoGapInEitherMethod()
{
    const QString problem = open({cubeFile}, modelWindowPattern(QStringLiteral("cube.glb")));
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    AWAIT_TITLE(modelTitlePattern(QStringLiteral("cube.glb")));
    const auto withoutGap = [this](const QImage &picture) {
        return unmet({{"a band without a gap",
                       picture.size() == cube.size() && gapsInTheBand(picture, cube, 3) == 0}});
    };
    QImage shell;
    AWAIT_PICTURE(shell, withoutGap);
    press({"o"});
    QImage screenSpace;
    AWAIT_PICTURE(screenSpace, [&](const QImage &picture) {
        return unmet({{"a change from the shell's picture", picture != shell}}) +
               withoutGap(picture);
    });
}

// Ctrl+O's dialog takes the file's path typed into its file name field, and
// Return opens it.
void EndToEndModelTest::ctrlOOpensTheTypedFile()
{
    const QString problem = open({}, plainTitlePattern);
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    press({"ctrl+o"});
    const QString dialog = xwindow::find(QStringLiteral("^Open a model$"));
    QVERIFY2(!dialog.isEmpty(), qPrintable(viewer.fate()));
    QVERIFY2(viewerrun::awaitFocus(dialog), "the dialog never took the keyboard focus");
    xwindow::run(QStringLiteral("xdotool"), {"type", "--delay", "20", cubeFile});
    press({"Return"});
    AWAIT_TITLE(modelTitlePattern(QStringLiteral("cube.glb")));
}

// B, after the model that the dialog opened, gives back the plain title.
void EndToEndModelTest::bGoesBackToTheBuiltInScene()
{
    QVERIFY(title().startsWith(QStringLiteral("cube.glb \u2014 ")));
    // When the dialog closes, X gives its focus to the root window; a
    // desktop's window manager would give it back to the viewer's window.
    // This server has none, so the test does it as one does.
    xwindow::run(QStringLiteral("xdotool"), {"windowfocus", window});
    QVERIFY2(viewerrun::awaitFocus(window), "the viewer's window never took the keyboard focus");
    press({"b"});
    AWAIT_TITLE(plainTitlePattern);
}

// The import's one line names the file on the error output, and the window
// keeps the built-in scene with the line under it.
void EndToEndModelTest::brokenFileLeavesTheSceneWithOneLine()
{
    const QString problem = open({brokenFile}, plainTitlePattern);
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    const QByteArray prefix = "stencil-outlining: cannot open \"";
    QByteArray said;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     said += viewer.newErrorOutput();
                     return said.contains(prefix);
                 },
                 deadline),
             qPrintable(viewer.fate()));
    // The scene as the capture draws it, but for the line's panel across
    // the bottom.
    const int panelTop = builtInScene.height() * 3 / 4;
    const QRect above(0, 0, builtInScene.width(), panelTop);
    const QRect below(0, panelTop, builtInScene.width(), builtInScene.height() - panelTop);
    QImage frame;
    AWAIT_PICTURE(frame, [&](const QImage &picture) {
        return unmet({
            {"the built-in scene", picture.copy(above) == builtInScene.copy(above)},
            {"the line under it", picture.copy(below) != builtInScene.copy(below)},
        });
    });
    QCOMPARE(title(), plainTitle);

    xwindow::requestClose(window);
    QVERIFY(viewer.waitForExit(deadline));
    said += viewer.newErrorOutput();
    QByteArrayList lines;
    for (const QByteArray &line : said.split('\n'))
        if (line.startsWith(prefix))
            lines << line;
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(prefix + QFile::encodeName(brokenFile) + "\": "),
             lines.first().constData());
}

QTEST_GUILESS_MAIN(EndToEndModelTest)
#include "tst_endtoend_model.moc"

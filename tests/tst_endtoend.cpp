// Drives the real viewer executable with real X input (xdotool) and looks at
// its window as a person would (ImageMagick's import).
#include "CameraPose.h"
#include "Masks.h"
#include "ScreenProjection.h"
#include "TestProfile.h"
#include "ViewerProcess.h"
#include "XWindow.h"
#include "geometry/ColladaLoader.h"

#include <QFile>
#include <QtTest>

namespace {

MeshArrays model(const QString &name)
{
    QFile file(QStringLiteral(VIEWER_MODELS_DIR "/") + name);
    file.open(QIODevice::ReadOnly);
    return ColladaLoader::expand(file.readAll());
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
    void clickOnTheTreeSelectsIt();
    void clickOnTheGroundChangesNothing();
    void clickOnTheHouseSelectsItAgain();
    void dragsAndWheelMoveTheCamera();
    void resizeKeepsTheScene();
    void closingExitsWithStatusZero();

private:
    QImage settledGrab() const { return xwindow::settledGrab(window); }
    void xdotool(const QStringList &arguments) const;
    void click(const QPoint &at, int button = 1) const;
    // Orange pixels in the box where a label anchored at `anchor` hangs.
    double labelShare(const QImage &frame, const ScreenProjection &projection,
                      const QVector3D &anchor) const;

    ViewerProcess viewer;
    QString window;
    // Where the camera should be after the input so far.
    CameraPose pose;
    MeshArrays houseMesh;
    MeshArrays treeMesh;
    QImage house;
    QImage tree;
};

void EndToEndTest::initTestCase()
{
    houseMesh = model("House.dae");
    treeMesh = model("Tree.dae");
    QVERIFY(houseMesh.vertexCount > 0 && treeMesh.vertexCount > 0);
    const ScreenProjection projection = pose.screen(QSize(512, 512));
    house = projection.silhouette(houseMesh, QVector3D(0, 0.001f, 0));
    tree = projection.silhouette(treeMesh, QVector3D(3, 0, 3));

    // The viewer takes no settings, so the core run asks Mesa: this override
    // makes every context it creates a forward-compatible 3.3 core profile.
    QStringList settings;
    if (testprofile::coreRequested())
        settings << QStringLiteral("MESA_GL_VERSION_OVERRIDE=3.3FC");
    QVERIFY(viewer.start(QStringLiteral(VIEWER_EXECUTABLE), settings));
    window = xwindow::find(QStringLiteral("^Stencil Outlining\\. OpenGL 3\\.3, Qt5, Quorrel$"));
    QVERIFY2(!window.isEmpty(), qPrintable("no window with the viewer's title; " + viewer.fate()));
    const QByteArray geometry = xwindow::run("xdotool", {"getwindowgeometry", window});
    QVERIFY2(geometry.contains("Geometry: 512x512"), geometry.constData());
}

void EndToEndTest::cleanup()
{
    viewer.reportIfFailed();
}

void EndToEndTest::cleanupTestCase()
{
    viewer.stop();
}

void EndToEndTest::xdotool(const QStringList &arguments) const
{
    xwindow::run("xdotool", arguments);
}

void EndToEndTest::click(const QPoint &at, int button) const
{
    xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()),
             "click", QString::number(button)});
}

double EndToEndTest::labelShare(const QImage &frame, const ScreenProjection &projection,
                                const QVector3D &anchor) const
{
    const QPointF topLeft = projection.project(anchor);
    const QPointF bottomRight = projection.project(anchor + QVector3D(2.5f, -0.8f, 0));
    QImage box(frame.size(), QImage::Format_Grayscale8);
    box.fill(0);
    QPainter(&box).fillRect(QRectF(topLeft, bottomRight).normalized(), Qt::white);
    return orangeShare(frame, box);
}

void EndToEndTest::startsWithTheHouseOutlinedAndLabelled()
{
    const QImage frame = settledGrab();
    QCOMPARE(frame.size(), QSize(512, 512));
    const ScreenProjection projection = pose.screen(frame.size());
    QVERIFY(orangeShare(frame, mask::without(mask::ring(house, 2, 3), tree)) > 0.9);
    QCOMPARE(orangeShare(frame, mask::without(mask::ring(tree, 2, 4), mask::dilated(house, 12))),
             0.0);
    QVERIFY(labelShare(frame, projection, QVector3D(-2, 6, 0)) > 0.05);
    QVERIFY(labelShare(frame, projection, QVector3D(-2, 4.6f, 0)) > 0.05);
}

void EndToEndTest::clickOnTheTreeSelectsIt()
{
    click(mask::innermost(mask::without(mask::eroded(tree, 3), mask::dilated(house, 3))));
    const QImage frame = settledGrab();
    const ScreenProjection projection = pose.screen(frame.size());
    QVERIFY(orangeShare(frame, mask::without(mask::ring(tree, 2, 3), house)) > 0.9);
    QVERIFY(orangeShare(frame, mask::without(mask::ring(house, 2, 4), mask::dilated(tree, 12))) <
            0.02);
    QVERIFY(labelShare(frame, projection, QVector3D(1, 5, 3)) > 0.05);
    QVERIFY(labelShare(frame, projection, QVector3D(1, 3.6f, 3)) > 0.05);
}

void EndToEndTest::clickOnTheGroundChangesNothing()
{
    const QImage before = settledGrab();
    const QPoint ground = pose.screen(before.size()).project(QVector3D(1.5f, 0, 5)).toPoint();
    const QRgb seen = before.pixel(ground);
    QVERIFY(qRed(seen) == qGreen(seen) && qGreen(seen) == qBlue(seen) && qRed(seen) > 60);
    click(ground);
    QCOMPARE(settledGrab(), before);
}

void EndToEndTest::clickOnTheHouseSelectsItAgain()
{
    click(mask::innermost(mask::without(mask::eroded(house, 3), mask::dilated(tree, 3))));
    const QImage frame = settledGrab();
    QVERIFY(orangeShare(frame, mask::without(mask::ring(house, 2, 3), tree)) > 0.9);
    QVERIFY(labelShare(frame, pose.screen(frame.size()), QVector3D(-2, 6, 0)) > 0.05);
}

void EndToEndTest::dragsAndWheelMoveTheCamera()
{
    const QString x = "256", y = "256";
    const QStringList drags[] = {
        {"mousemove", "--window", window, x, y, "mousedown", "2", "mousemove", "--window", window,
         "300", "280", "mouseup", "2"},
        {"mousemove", "--window", window, x, y, "mousedown", "3", "mousemove", "--window", window,
         "220", "270", "mouseup", "3"},
        {"mousemove", "--window", window, x, y, "click", "4"},
        {"mousemove", "--window", window, x, y, "click", "5", "click", "5"},
    };
    for (const QStringList &drag : drags) {
        const QImage before = settledGrab();
        xdotool(drag);
        QVERIFY2(settledGrab() != before, qPrintable(drag.join(' ')));
    }
    pose.turn(QPoint(44, 24), QSize(512, 512));
    pose.pan(QPoint(-36, 14));
    pose.zoom(120 - 2 * 120);
}

// The band still hugs the house where the new window's aspect ratio puts it.
void EndToEndTest::resizeKeepsTheScene()
{
    xdotool({"windowsize", window, "640", "400"});
    const QImage frame = settledGrab();
    QCOMPARE(frame.size(), QSize(640, 400));
    const ScreenProjection projection = pose.screen(frame.size());
    const QImage movedHouse = projection.silhouette(houseMesh, QVector3D(0, 0.001f, 0));
    const QImage movedTree = projection.silhouette(treeMesh, QVector3D(3, 0, 3));
    QVERIFY(orangeShare(frame, mask::without(mask::ring(movedHouse, 2, 3), movedTree)) > 0.9);
}

void EndToEndTest::closingExitsWithStatusZero()
{
    xwindow::requestClose(window);
    QVERIFY(viewer.waitForExit(10000));
    QVERIFY(viewer.exitedWithStatusZero());
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_endtoend.moc"

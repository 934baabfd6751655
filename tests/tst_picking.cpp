#include "GlObjectCounts.h"
#include "GlSession.h"
#include "SceneView.h"
#include "TextLabelProbe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPolygonF>
#include <QtTest>
#include <functional>
#include <iterator>

class PickingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clicksOnAnEdgeRowPickWhatIsThere_data();
    void clicksOnAnEdgeRowPickWhatIsThere();
    void clickOnTheTreeMovesTheBand();
    void clicksThatChangeNothing_data();
    void clicksThatChangeNothing();
    void labelsFollowTheSelection_data();
    void labelsFollowTheSelection();
    void clickOnAViewerInsideAWindowPicksWhereItLands();
    void pickKeepsThePackAlignment();
    void resizesKeepOnePickFramebuffer();
    void sessionRaisesNoGlError();

private:
    MeshArrays houseMesh;
    MeshArrays treeMesh;
};

void PickingTest::initTestCase()
{
    houseMesh = SceneView::model("House.dae");
    treeMesh = SceneView::model("Tree.dae");
    QVERIFY(houseMesh.vertexCount > 0);
    QVERIFY(treeMesh.vertexCount > 0);
}

namespace {

// A mesh's triangles where `projection` puts them, in logical pixels.
QVector<QPolygonF> projectedTriangles(const ScreenProjection &projection, const MeshArrays &mesh,
                                      const QVector3D &offset)
{
    QVector<QPolygonF> triangles;
    for (int corner = 0; corner + 2 < mesh.vertexCount; corner += 3) {
        QPolygonF triangle;
        for (int i = 0; i < 3; ++i) {
            const float *p = mesh.positions.constData() + 3 * (corner + i);
            triangle << projection.project(QVector3D(p[0], p[1], p[2]) + offset);
        }
        triangles << triangle;
    }
    return triangles;
}

// How many of a point and its four neighbours `margin` pixels away the
// triangles cover: 5 where the point lies surely inside, 0 surely outside.
int coverage(const QVector<QPolygonF> &triangles, const QPointF &at, qreal margin)
{
    int covered = 0;
    for (const QPointF &offset : {QPointF(0, 0), QPointF(margin, 0), QPointF(-margin, 0),
                                  QPointF(0, margin), QPointF(0, -margin)})
        for (const QPolygonF &triangle : triangles)
            if (triangle.containsPoint(at + offset, Qt::OddEvenFill)) {
                ++covered;
                break;
            }
    return covered;
}

// A vertical pan, found among `drags`, and a column at which the tree covers
// the centre of the window's edge row and leaves the centre of the next row
// free, both by a quarter pixel: the pick pass samples pixel centres, so a
// click there picks the tree only if it reads exactly the row clicked.
struct Sliver
{
    int drag = 0;
    int column = -1;
};

Sliver findSliver(const MeshArrays &tree, const QSize &size, bool topRow, const QVector<int> &drags)
{
    const qreal edgeRow = topRow ? 0.5 : size.height() - 0.5;
    const qreal nextRow = topRow ? 1.5 : size.height() - 1.5;
    for (const int drag : drags) {
        CameraPose pose;
        pose.pan(QPoint(0, drag));
        const QRectF rows(0, qMin(edgeRow, nextRow) - 1, size.width(), 3);
        QVector<QPolygonF> triangles;
        for (const QPolygonF &triangle :
             projectedTriangles(pose.screen(size), tree, SceneView::treePosition))
            if (triangle.boundingRect().intersects(rows))
                triangles << triangle;
        for (int x = 0; x < size.width(); ++x)
            if (coverage(triangles, QPointF(x + 0.5, edgeRow), 0.25) == 5 &&
                coverage(triangles, QPointF(x + 0.5, nextRow), 0.25) == 0)
                return Sliver{drag, x};
    }
    return Sliver();
}

QVector<int> range(int from, int to)
{
    QVector<int> values;
    for (int value = from; value <= to; ++value)
        values << value;
    return values;
}

// Whether a pixel of the frame shows what a row expects there.
using PixelCheck = std::function<bool(QRgb)>;

} // namespace

Q_DECLARE_METATYPE(PixelCheck)

void PickingTest::clicksOnAnEdgeRowPickWhatIsThere_data()
{
    QTest::addColumn<bool>("topRow");
    QTest::addColumn<QVector<int>>("drags");
    // Panned up, the foot of the tree hangs a pixel into the top of the
    // window; panned down, its tip reaches a pixel into the bottom.
    QTest::newRow("top row") << true << range(-700, -550);
    QTest::newRow("bottom row") << false << range(400, 600);
}

// The window counts rows from the top, OpenGL from the bottom: a click on a
// sliver of the tree in the window's edge row picks the tree, and a click on
// the mirrored row, where nothing stands, picks nothing.
void PickingTest::clicksOnAnEdgeRowPickWhatIsThere()
{
    QFETCH(bool, topRow);
    QFETCH(QVector<int>, drags);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const Sliver sliver = findSliver(treeMesh, view.size(), topRow, drags);
    QVERIFY2(sliver.column >= 0, "no pan shows the tree in the edge row alone");
    view.pan(QPoint(0, sliver.drag));

    const int lastRow = view.size().height() - 1;
    const QPoint onTree(sliver.column, topRow ? 0 : lastRow);
    const QPoint mirrored(sliver.column, lastRow - onTree.y());
    const QImage nearHouse = mask::dilated(view.silhouette(houseMesh, SceneView::housePosition), 3);
    const QImage nearEither = mask::united(
        nearHouse, mask::dilated(view.silhouette(treeMesh, SceneView::treePosition), 3));
    QVERIFY2(!mask::isSet(nearHouse, onTree.x(), onTree.y()), "the house stands at the sliver");
    QVERIFY2(!mask::isSet(nearEither, mirrored.x(), mirrored.y()),
             "something stands at the mirrored row");

    QVERIFY(view.click(mirrored));
    QVERIFY(view.probe().houseSelected());
    QVERIFY(!view.probe().treeSelected());
    QVERIFY(view.click(onTree));
    QVERIFY(view.probe().treeSelected());
    QVERIFY(!view.probe().houseSelected());
}

void PickingTest::clickOnTheTreeMovesTheBand()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);
    const QPoint onTree = view.pointOn("tree");
    QVERIFY(onTree.x() >= 0);

    QVERIFY(view.click(onTree));
    QVERIFY(view.probe().treeSelected());
    QVERIFY(!view.probe().houseSelected());

    const QImage frame = view.grab();
    const QImage treeBand = mask::without(mask::ring(tree, 2, 3), house);
    QVERIFY2(orangeShare(frame, treeBand) > 0.9,
             qPrintable(QString::number(orangeShare(frame, treeBand))));
    const QImage houseBand = mask::without(mask::ring(house, 2, 4), mask::dilated(tree, 12));
    QVERIFY(orangeShare(frame, houseBand) < 0.02);

    // The pick colours stay off screen: the tree is lit and shaded again.
    QSet<QRgb> treeColours;
    const QImage treeInside = mask::eroded(tree, 2);
    const qreal scale = qreal(frame.width()) / view.size().width();
    for (int y = 0; y < treeInside.height(); ++y)
        for (int x = 0; x < treeInside.width(); ++x) {
            const QRgb pixel = frame.pixel(int((x + 0.5) * scale), int((y + 0.5) * scale));
            QVERIFY(pixel != qRgb(255, 0, 0));
            if (mask::isSet(treeInside, x, y))
                treeColours.insert(pixel);
        }
    QVERIFY(treeColours.size() > 20);
}

void PickingTest::clicksThatChangeNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<PixelCheck>("showsTarget");
    QTest::newRow("ground") << "ground" << PixelCheck([](QRgb seen) {
        return qRed(seen) == qGreen(seen) && qGreen(seen) == qBlue(seen) && qRed(seen) > 60;
    });
    QTest::newRow("background") << "background"
                                << PixelCheck([](QRgb seen) { return seen == qRgb(51, 51, 51); });
    // The house is coloured; the ground and the background are grey.
    QTest::newRow("selected house") << "house" << PixelCheck([](QRgb seen) {
        return qRed(seen) != qGreen(seen) || qGreen(seen) != qBlue(seen);
    });
}

// A click on what is there, which the row's check recognises in the frame.
void PickingTest::clicksThatChangeNothing()
{
    QFETCH(QString, target);
    QFETCH(PixelCheck, showsTarget);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage before = view.grab();
    const QPoint point = view.pointOn(target);
    const qreal scale = qreal(before.width()) / view.size().width();
    QVERIFY2(showsTarget(before.pixel(point * scale)), qPrintable("not the " + target));

    QVERIFY(view.click(point));
    QVERIFY(view.probe().houseSelected());
    QVERIFY(!view.probe().treeSelected());
    QCOMPARE(view.grab(), before);
}

void PickingTest::labelsFollowTheSelection_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("overHouse");
    QTest::newRow("at start") << QStringList() << true;
    QTest::newRow("tree") << QStringList{"tree"} << false;
    QTest::newRow("tree, then house") << QStringList{"tree", "house"} << true;
    QTest::newRow("tree, house, tree") << QStringList{"tree", "house", "tree"} << false;
    QTest::newRow("tree, then ground") << QStringList{"tree", "ground"} << false;
    QTest::newRow("tree, then background") << QStringList{"tree", "background"} << false;
}

// The three greetings say the selected object's words where they hang over
// it, and show in orange there; nothing orange shows where they would hang
// over the other one.
void PickingTest::labelsFollowTheSelection()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, overHouse);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    // Every target is looked for in the first picture; the camera never moves.
    QVector<QPoint> points;
    for (const QString &target : clicks)
        points << view.pointOn(target);
    for (const QPoint &point : points)
        QVERIFY(view.click(point));

    const std::array<QString, 3> &greetings =
        overHouse ? scene::houseGreetings : scene::treeGreetings;
    const std::array<QVector3D, 3> &anchors =
        overHouse ? scene::houseLabelAnchors : scene::treeLabelAnchors;
    const std::array<const TextLabel *, 3> labels = view.probe().labels();
    for (std::size_t line = 0; line < labels.size(); ++line) {
        const TextLabelProbe label{*labels[line]};
        QCOMPARE(label.text(), greetings[line]);
        QCOMPARE(label.position(), anchors[line]);
    }

    const QImage frame = view.grab();
    const ScreenProjection projection = view.projection();
    for (const QVector3D &anchor : anchors) {
        const double share = orangeShare(frame, scene::labelBox(projection, anchor));
        QVERIFY2(share > 0.05, qPrintable(QString::number(share)));
    }
    for (const QVector3D &anchor : overHouse ? scene::treeLabelAnchors : scene::houseLabelAnchors)
        QCOMPARE(orangeShare(frame, scene::labelBox(projection, anchor)), 0.0);
}

// A viewer placed inside another window, away from its corner, picks under
// a click sent to the viewer alone, whose position in the window is the
// viewer's own.
void PickingTest::clickOnAViewerInsideAWindowPicksWhereItLands()
{
    QWidget window;
    window.resize(SceneView::defaultSize + QSize(80, 60));
    SceneView view;
    view.widget.setParent(&window);
    view.widget.move(40, 30);
    window.show();
    QVERIFY(view.waitForFirstFrame());
    QVERIFY(view.click(view.pointOn("tree")));
    QVERIFY(view.probe().treeSelected());
    QVERIFY(view.click(view.pointOn("house")));
    QVERIFY(view.probe().houseSelected());
}

// The read-back's pixel store setting is put back as the pass found it.
void PickingTest::pickKeepsThePackAlignment()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    view.widget.makeCurrent();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 8);
    view.widget.doneCurrent();

    QVERIFY(view.click(QPoint(4, 4)));
    view.widget.makeCurrent();
    GLint alignment = 0;
    gl->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    view.widget.doneCurrent();
    QCOMPARE(alignment, 8);
}

// Each resize makes a new pick framebuffer, texture and renderbuffer; a set
// left behind by any of them shows in the counts.
void PickingTest::resizesKeepOnePickFramebuffer()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    QSignalSpy resizes(&view.widget, &Widget::sizeChanged);
    const GlObjectCounts before = liveObjectCounts(view.widget);
    const QSize sizes[] = {{300, 200}, {200, 300}, {512, 512}, {123, 45}, {640, 400}};
    for (const QSize &size : sizes)
        view.widget.resize(size);
    QCOMPARE(resizes.count(), int(std::size(sizes)));
    QCOMPARE(liveObjectCounts(view.widget), before);

    view.widget.makeCurrent();
    QVERIFY(QOpenGLContext::currentContext()->functions()->glIsFramebuffer(
        view.probe().pickFramebuffer()));
    view.widget.doneCurrent();
}

// Picks before and after resizes, each of which makes a new pick framebuffer.
void PickingTest::sessionRaisesNoGlError()
{
    GlSession session;
    QVERIFY(session.started());
    for (const QPoint &at : {QPoint(256, 256), QPoint(400, 300)})
        QVERIFY(session.click(at));
    session.moveTheCamera();
    QVERIFY(session.resize(QSize(300, 200)));
    QVERIFY(session.click(QPoint(150, 100)));
    QVERIFY(session.resize(QSize(512, 512)));
    session.verifyNoGlError();
}

QTEST_MAIN(PickingTest)
#include "tst_picking.moc"

#include "GlObjectCounts.h"
#include "Input.h"
#include "ObservedWidget.h"
#include "SceneView.h"
#include "TextLabelProbe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPolygonF>
#include <QtTest>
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

} // namespace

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
    QTest::newRow("ground") << "ground";
    QTest::newRow("background") << "background";
    QTest::newRow("selected house") << "house";
}

void PickingTest::clicksThatChangeNothing()
{
    QFETCH(QString, target);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage before = view.grab();
    const QPoint point = view.pointOn(target);
    const qreal scale = qreal(before.width()) / view.size().width();
    const QRgb seen = before.pixel(point * scale);
    if (target == "ground")
        QVERIFY2(qRed(seen) == qGreen(seen) && qGreen(seen) == qBlue(seen) && qRed(seen) > 60,
                 "not the ground");
    else if (target == "background")
        QCOMPARE(seen, qRgb(51, 51, 51));

    QVERIFY(view.click(point));
    QVERIFY(view.probe().houseSelected());
    QVERIFY(!view.probe().treeSelected());
    QCOMPARE(view.grab(), before);
}

// The labels' texts and places, English, Russian and Chinese, over the house
// at x = 0, z = 0 or over the tree at x = 3, z = 3: two units to the left of
// the object, at fixed heights.
struct LabelState
{
    QStringList texts;
    QVector<QVector3D> positions;
};
Q_DECLARE_METATYPE(LabelState)

void PickingTest::labelsFollowTheSelection_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<LabelState>("labels");

    const LabelState overHouse{
        {"Hello house!", "Привет, дом!", "你好回家！"},
        {QVector3D(-2, 6.0f, 0), QVector3D(-2, 5.4f, 0), QVector3D(-2, 4.6f, 0)}};
    const LabelState overTree{
        {"Hello spruce!", "Привет, ёлка!", "云杉你好！"},
        {QVector3D(1, 5.0f, 3), QVector3D(1, 4.4f, 3), QVector3D(1, 3.6f, 3)}};

    QTest::newRow("at start") << QStringList() << overHouse;
    QTest::newRow("tree") << QStringList{"tree"} << overTree;
    QTest::newRow("tree, then house") << QStringList{"tree", "house"} << overHouse;
    QTest::newRow("tree, house, tree") << QStringList{"tree", "house", "tree"} << overTree;
    QTest::newRow("tree, then ground") << QStringList{"tree", "ground"} << overTree;
    QTest::newRow("tree, then background") << QStringList{"tree", "background"} << overTree;
}

void PickingTest::labelsFollowTheSelection()
{
    QFETCH(QStringList, clicks);
    QFETCH(LabelState, labels);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    // Every target is looked for in the first picture; the camera never moves.
    QVector<QPoint> points;
    for (const QString &target : clicks)
        points << view.pointOn(target);
    for (const QPoint &point : points)
        QVERIFY(view.click(point));

    const QVector<const TextLabel *> shown = view.probe().labels();
    QCOMPARE(shown.size(), 3);
    for (int i = 0; i < shown.size(); ++i) {
        const TextLabelProbe label{*shown.at(i)};
        QCOMPARE(label.text(), labels.texts.at(i));
        QCOMPARE(label.position(), labels.positions.at(i));
    }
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

void PickingTest::sessionRaisesNoGlError()
{
    ObservedWidget widget;
    QSignalSpy frames(&widget, &QOpenGLWidget::frameSwapped);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(frames.count() > 0);
    QVERIFY2(widget.observing(), "no debug logger on this context, or not the profile asked for");
    const WidgetProbe probe{widget};

    const QPoint centre(256, 256);
    for (const QPoint &at : {centre, QPoint(400, 300)}) {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
        QTRY_VERIFY(!probe.clickPending());
    }
    QTest::mousePress(&widget, Qt::MiddleButton, {}, centre);
    dragTo(&widget, centre + QPoint(40, 25), Qt::MiddleButton);
    QTest::mouseRelease(&widget, Qt::MiddleButton, {}, centre + QPoint(40, 25));
    QTest::mousePress(&widget, Qt::RightButton, {}, centre);
    dragTo(&widget, centre + QPoint(-30, 10), Qt::RightButton);
    QTest::mouseRelease(&widget, Qt::RightButton, {}, centre + QPoint(-30, 10));
    turnWheel(&widget, 120);
    widget.resize(300, 200);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(150, 100));
    QTRY_VERIFY(!probe.clickPending());
    widget.resize(512, 512);
    const int seen = frames.count();
    QTRY_VERIFY(frames.count() > seen);
    QVERIFY2(widget.errors.isEmpty(), qPrintable(widget.errors.join('\n')));
}

QTEST_MAIN(PickingTest)
#include "tst_picking.moc"

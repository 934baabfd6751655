#include "Input.h"
#include "ObservedWidget.h"
#include "SceneView.h"
#include "TextLabelProbe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtTest>
#include <iterator>

class PickingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clickRowCountsFromTheBottom_data();
    void clickRowCountsFromTheBottom();
    void clickOnTheTreeMovesTheBand();
    void clicksThatChangeNothing_data();
    void clicksThatChangeNothing();
    void labelsFollowTheSelection_data();
    void labelsFollowTheSelection();
    void pickKeepsThePackAlignment();
    void resizesKeepOnePickFramebuffer();
    void sessionRaisesNoGlError();

private:
    QPoint inside(const SceneView &view, const QString &target) const;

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

// A point well inside what the target shows at the start: "house" or "tree"
// away from the other, "ground" in front of both, "background" in a corner.
QPoint PickingTest::inside(const SceneView &view, const QString &target) const
{
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);
    if (target == "house")
        return mask::innermost(mask::without(mask::eroded(house, 3), mask::dilated(tree, 3)));
    if (target == "tree")
        return mask::innermost(mask::without(mask::eroded(tree, 3), mask::dilated(house, 3)));
    if (target == "ground")
        return view.project(QVector3D(1.5f, 0, 5)).toPoint();
    return QPoint(4, 4);
}

void PickingTest::clickRowCountsFromTheBottom_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QPoint>("pixel");
    // The window is 400 pixels high.
    QTest::newRow("top row") << QPoint(10, 0) << QPoint(10, 399);
    QTest::newRow("bottom row") << QPoint(20, 399) << QPoint(20, 0);
    QTest::newRow("middle") << QPoint(256, 150) << QPoint(256, 249);
}

void PickingTest::clickRowCountsFromTheBottom()
{
    QFETCH(QPoint, position);
    QFETCH(QPoint, pixel);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    QCOMPARE(view.size().height(), 400);
    QTest::mousePress(&view.widget, Qt::LeftButton, {}, position);
    QVERIFY(view.probe().clickPending());
    QCOMPARE(view.probe().click(), pixel);
    QTest::mouseRelease(&view.widget, Qt::LeftButton, {}, position);
    QTRY_VERIFY(!view.probe().clickPending());
}

void PickingTest::clickOnTheTreeMovesTheBand()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);
    const QPoint onTree = inside(view, "tree");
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
    const QPoint point = inside(view, target);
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
        points << inside(view, target);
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

// Counts the live GL objects by probing names: a leak shows as growth.
static QVector<int> liveObjectCounts(Widget &widget)
{
    widget.makeCurrent();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    QVector<int> counts(3, 0);
    for (GLuint name = 1; name < 8192; ++name) {
        counts[0] += gl->glIsFramebuffer(name);
        counts[1] += gl->glIsTexture(name);
        counts[2] += gl->glIsRenderbuffer(name);
    }
    widget.doneCurrent();
    return counts;
}

// Each resize makes a new pick framebuffer, texture and renderbuffer; a set
// left behind by any of them shows in the counts.
void PickingTest::resizesKeepOnePickFramebuffer()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    QSignalSpy resizes(&view.widget, &Widget::sizeChanged);
    const QVector<int> before = liveObjectCounts(view.widget);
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

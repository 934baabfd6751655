#include "Input.h"
#include "ObservedWidget.h"
#include "SceneView.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtTest>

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
    void thousandResizesKeepOnePickFramebuffer();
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

void PickingTest::clickRowCountsFromTheBottom_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("top row") << QPoint(10, 0) << QPoint(10, 511);
    QTest::newRow("bottom row") << QPoint(20, 511) << QPoint(20, 0);
    QTest::newRow("middle") << QPoint(256, 200) << QPoint(256, 311);
}

void PickingTest::clickRowCountsFromTheBottom()
{
    QFETCH(QPoint, position);
    QFETCH(QPoint, pixel);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    QTest::mousePress(&view.widget, Qt::LeftButton, {}, position);
    QVERIFY(view.probe().clickPending());
    QCOMPARE(view.probe().click(), pixel);
    QTest::mouseRelease(&view.widget, Qt::LeftButton, {}, position);
    QVERIFY(view.waitForIdle());
    QVERIFY(!view.probe().clickPending());
}

void PickingTest::clickOnTheTreeMovesTheBand()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage house = view.silhouette(houseMesh, view.probe().housePosition());
    const QImage tree = view.silhouette(treeMesh, view.probe().treePosition());
    const QPoint onTree =
        mask::innermost(mask::without(mask::eroded(tree, 3), mask::dilated(house, 3)));
    QVERIFY(onTree.x() >= 0);

    QTest::mouseClick(&view.widget, Qt::LeftButton, {}, onTree);
    QVERIFY(view.waitForIdle());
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
    const qreal scale = qreal(frame.width()) / view.widget.width();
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
    const QImage house = view.silhouette(houseMesh, view.probe().housePosition());

    QPoint point;
    if (target == "ground") {
        point = view.project(QVector3D(1.5f, 0, 5)).toPoint();
        const QRgb seen = before.pixel(point * (before.width() / view.widget.width()));
        QVERIFY2(qRed(seen) == qGreen(seen) && qGreen(seen) == qBlue(seen) && qRed(seen) > 60,
                 "not the ground");
    } else if (target == "background") {
        point = QPoint(4, 4);
        QCOMPARE(before.pixel(point), qRgb(51, 51, 51));
    } else {
        point = mask::innermost(mask::eroded(house, 3));
    }

    QTest::mouseClick(&view.widget, Qt::LeftButton, {}, point);
    QVERIFY(view.waitForIdle());
    QVERIFY(view.probe().houseSelected());
    QVERIFY(!view.probe().treeSelected());
    QCOMPARE(view.grab(), before);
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

void PickingTest::thousandResizesKeepOnePickFramebuffer()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QVector<int> before = liveObjectCounts(view.widget);
    for (int i = 0; i < 1000; ++i)
        view.widget.resize(200 + i % 300, 180 + i % 250);
    view.widget.resize(512, 512);
    QVERIFY(view.waitForIdle());
    QCOMPARE(liveObjectCounts(view.widget), before);
    QVERIFY(view.probe().pickFramebuffer() != 0);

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

    const QPoint centre(256, 256);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, centre);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::qWait(100);
    QTest::mousePress(&widget, Qt::MiddleButton, {}, centre);
    dragTo(&widget, centre + QPoint(40, 25), Qt::MiddleButton);
    QTest::mouseRelease(&widget, Qt::MiddleButton, {}, centre + QPoint(40, 25));
    QTest::mousePress(&widget, Qt::RightButton, {}, centre);
    dragTo(&widget, centre + QPoint(-30, 10), Qt::RightButton);
    QTest::mouseRelease(&widget, Qt::RightButton, {}, centre + QPoint(-30, 10));
    turnWheel(&widget, 120);
    QTest::qWait(100);
    widget.resize(300, 200);
    QTest::qWait(100);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(150, 100));
    widget.resize(512, 512);
    QTest::qWait(300);
    QVERIFY2(widget.errors.isEmpty(), qPrintable(widget.errors.join('\n')));
}

QTEST_MAIN(PickingTest)
#include "tst_picking.moc"

// Qt gives the viewer a new OpenGL context each time it moves into another
// top-level window. Everything made on the old context must be freed with
// it, and the viewer must come back with the same picture, selection and
// labels, still picking.
#include "CameraPose.h"
#include "GlObjectCounts.h"
#include "Masks.h"
#include "ObservedWidget.h"
#include "SceneLayout.h"
#include "ScreenProjection.h"
#include "WidgetProbe.h"

#include <QOpenGLContext>
#include <QSignalSpy>
#include <QtTest>

class ContextRecreationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void movingToAnotherWindowAndBack();

private:
    // Puts the viewer into `window` and waits until it has drawn there.
    bool moveInto(QWidget &window);
    // A click deep inside `object`, away from `other`, and the pick that reads it.
    bool clickInside(const QImage &object, const QImage &other);
    ScreenProjection projection() const;
    // Orange pixels in the box where a label anchored at `anchor` hangs.
    double labelShare(const QImage &frame, const QVector3D &anchor) const;

    MeshArrays houseMesh;
    MeshArrays treeMesh;
    QWidget firstWindow;
    QWidget secondWindow;
    ObservedWidget *viewer = nullptr;
    QSignalSpy *frames = nullptr;
};

void ContextRecreationTest::initTestCase()
{
    houseMesh = scene::model("House.dae");
    treeMesh = scene::model("Tree.dae");
    QVERIFY(houseMesh.vertexCount > 0 && treeMesh.vertexCount > 0);
    for (QWidget *window : {&firstWindow, &secondWindow})
        window->resize(512, 512);
    viewer = new ObservedWidget;
    frames = new QSignalSpy(viewer, &QOpenGLWidget::frameSwapped);
}

void ContextRecreationTest::cleanupTestCase()
{
    delete frames;
    delete viewer;
}

bool ContextRecreationTest::moveInto(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    frames->clear();
    viewer->setParent(&window);
    viewer->setGeometry(0, 0, 512, 512);
    viewer->show();
    // The old context goes as the viewer leaves its window, so any frame
    // from now on is drawn on the new one, with everything built again.
    return QTest::qWaitFor([this] { return frames->count() > 0; }, 10000) && viewer->observing();
}

bool ContextRecreationTest::clickInside(const QImage &object, const QImage &other)
{
    QTest::mouseClick(viewer, Qt::LeftButton, {}, mask::wellInside(object, other));
    return QTest::qWaitFor([this] { return !WidgetProbe{*viewer}.clickPending(); }, 10000);
}

ScreenProjection ContextRecreationTest::projection() const
{
    // The camera has not moved: the start pose, whichever window shows it.
    return CameraPose().screen(viewer->size());
}

double ContextRecreationTest::labelShare(const QImage &frame, const QVector3D &anchor) const
{
    return orangeShare(frame, projection().rectangle(anchor, anchor + QVector3D(2.5f, -0.8f, 0)));
}

void ContextRecreationTest::movingToAnotherWindowAndBack()
{
    OutlineStyle screenSpace;
    screenSpace.method = OutlineMethod::ScreenSpace;
    QVERIFY(moveInto(firstWindow));
    const WidgetProbe probe{*viewer};
    const QImage house = projection().silhouette(houseMesh, scene::housePosition);
    const QImage tree = projection().silhouette(treeMesh, scene::treePosition);
    QVERIFY(clickInside(tree, house));
    QVERIFY(probe.treeSelected());
    const QImage before = viewer->grabFramebuffer();
    // The tree's band and its labels (left of the tree, 5 and 3.6 units up).
    QVERIFY(orangeShare(before, mask::without(mask::ring(tree, 2, 3), house)) > 0.9);
    QVERIFY(labelShare(before, QVector3D(1, 5, 3)) > 0.05);
    QVERIFY(labelShare(before, QVector3D(1, 3.6f, 3)) > 0.05);
    // The screen-space outline stays on, so that its textures and
    // framebuffers are counted, made again and released with the rest. Its
    // caption would add the objects that Qt's painter caches per context.
    viewer->setCaptionShown(false);
    viewer->setOutlineStyle(screenSpace);
    const QImage beforeInScreenSpace = viewer->grabFramebuffer();
    QVERIFY(beforeInScreenSpace != before);
    QVERIFY(orangeShare(beforeInScreenSpace, mask::without(mask::ring(tree, 2, 3), house)) > 0.9);
    const GlObjectCounts countsBefore = liveObjectCounts(*viewer);
    const QOpenGLContextGroup *firstGroup = viewer->context()->shareGroup();

    QVERIFY(moveInto(secondWindow));
    QVERIFY(viewer->context()->shareGroup() != firstGroup);
    QCOMPARE(viewer->grabFramebuffer(), beforeInScreenSpace);

    QVERIFY(moveInto(firstWindow));
    // Back in the first window's share group, where the old objects lived.
    QCOMPARE(viewer->context()->shareGroup(), firstGroup);
    QCOMPARE(liveObjectCounts(*viewer), countsBefore);
    QVERIFY(probe.treeSelected());
    QCOMPARE(viewer->grabFramebuffer(), beforeInScreenSpace);
    viewer->setOutlineStyle(OutlineStyle());
    QCOMPARE(viewer->grabFramebuffer(), before);

    // Picking works on the new context.
    QVERIFY(clickInside(house, tree));
    QVERIFY(probe.houseSelected());
    const QImage after = viewer->grabFramebuffer();
    QVERIFY(orangeShare(after, mask::without(mask::ring(house, 2, 3), tree)) > 0.9);
    QVERIFY(labelShare(after, QVector3D(-2, 6, 0)) > 0.05);
    QVERIFY2(viewer->errors.isEmpty(), qPrintable(viewer->errors.join('\n')));
}

QTEST_MAIN(ContextRecreationTest)
#include "tst_contextrecreation.moc"

#include "SceneView.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtTest>

class SceneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void objectsArePlacedOnTheGround();
    void frameLeavesTheGlobalState();
    void firstFrameOutlinesTheHouseOnly();
    void litColoursFollowTheLight();
    void houseBandShowsThroughTheTreeInFront();

private:
    MeshArrays houseMesh;
    MeshArrays treeMesh;
};

void SceneTest::initTestCase()
{
    houseMesh = SceneView::model("House.dae");
    treeMesh = SceneView::model("Tree.dae");
    QVERIFY(houseMesh.vertexCount > 0);
    QVERIFY(treeMesh.vertexCount > 0);
}

void SceneTest::objectsArePlacedOnTheGround()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const WidgetProbe probe = view.probe();
    QCOMPARE(probe.groundPosition(), QVector3D(0, 0, 0));
    QCOMPARE(probe.housePosition(), QVector3D(0, 0.001f, 0));
    QCOMPARE(probe.houseOutlinePosition(), QVector3D(0, 0.001f, 0));
    QCOMPARE(probe.treePosition(), QVector3D(3, 0, 3));
    QCOMPARE(probe.treeOutlinePosition(), QVector3D(3, 0, 3));
    QVERIFY(probe.defaultProgram().isLinked());
    QVERIFY(probe.outliningProgram().isLinked());
    QVERIFY(probe.houseSelected());
    QVERIFY(!probe.treeSelected());
}

void SceneTest::frameLeavesTheGlobalState()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    view.widget.makeCurrent();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    GLint value = -1;
    QVERIFY(gl->glIsEnabled(GL_DEPTH_TEST));
    QVERIFY(gl->glIsEnabled(GL_STENCIL_TEST));
    QVERIFY(gl->glIsEnabled(GL_BLEND));
    gl->glGetIntegerv(GL_STENCIL_WRITEMASK, &value);
    QCOMPARE(value & 0xFF, 0x00);
    gl->glGetIntegerv(GL_STENCIL_FUNC, &value);
    QCOMPARE(value, GL_ALWAYS);
    gl->glGetIntegerv(GL_STENCIL_REF, &value);
    QCOMPARE(value, 1);
    gl->glGetIntegerv(GL_STENCIL_VALUE_MASK, &value);
    QCOMPARE(value & 0xFF, 0xFF);
    gl->glGetIntegerv(GL_STENCIL_FAIL, &value);
    QCOMPARE(value, GL_KEEP);
    gl->glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &value);
    QCOMPARE(value, GL_REPLACE);
    gl->glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &value);
    QCOMPARE(value, GL_REPLACE);
    gl->glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    QCOMPARE(value, GL_SRC_ALPHA);
    gl->glGetIntegerv(GL_BLEND_DST_RGB, &value);
    QCOMPARE(value, GL_ONE_MINUS_SRC_ALPHA);
    view.widget.doneCurrent();
}

void SceneTest::firstFrameOutlinesTheHouseOnly()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage frame = view.grab();
    const QImage house = view.silhouette(houseMesh, view.probe().housePosition());
    const QImage tree = view.silhouette(treeMesh, view.probe().treePosition());

    const QImage houseBand = mask::without(mask::ring(house, 2, 3), tree);
    QVERIFY(mask::count(houseBand) > 200);
    QVERIFY2(orangeShare(frame, houseBand) > 0.9, qPrintable(QString::number(orangeShare(frame, houseBand))));

    // Round the tree, away from the house and its band, nothing is orange.
    const QImage treeBand = mask::without(mask::ring(tree, 2, 4), mask::dilated(house, 12));
    QVERIFY(mask::count(treeBand) > 100);
    QCOMPARE(orangeShare(frame, treeBand), 0.0);
    // Nor inside either object.
    QVERIFY(orangeShare(frame, mask::without(house, mask::dilated(tree, 2))) < 0.02);
}

// The default program's lighting: texel x (0.8 max(n.l, 0) + 0.3), with the
// light at (-2, 3, 3.5). Faces the camera sees fully are compared with it.
void SceneTest::litColoursFollowTheLight()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    const QImage frame = view.grab();
    QImage texture(":/Assets/Models/House.png");
    QVERIFY(!texture.isNull());
    texture = texture.mirrored(false, true);
    const QVector3D offset = view.probe().housePosition();
    const QImage tree = mask::dilated(view.silhouette(treeMesh, view.probe().treePosition()), 3);
    const QVector3D eye = view.probe().viewMatrix().inverted().map(QVector3D(0, 0, 0));

    int compared = 0, matched = 0;
    float brightest = 0.0f, darkest = 1.0f;
    for (int corner = 0; corner < houseMesh.vertexCount; corner += 3) {
        QVector3D p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = QVector3D(houseMesh.positions[3 * (corner + i)], houseMesh.positions[3 * (corner + i) + 1],
                             houseMesh.positions[3 * (corner + i) + 2]) + offset;
        const QVector3D centre = (p[0] + p[1] + p[2]) / 3.0f;
        const QVector3D normal = QVector3D(houseMesh.normals[3 * corner], houseMesh.normals[3 * corner + 1],
                                           houseMesh.normals[3 * corner + 2]).normalized();
        const QPointF a = view.project(p[0]), b = view.project(p[1]), c = view.project(p[2]);
        const double area = qAbs((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
        if (QVector3D::dotProduct(normal, eye - centre) <= 0 || area < 150)
            continue;
        const QPointF at = view.project(centre);
        if (mask::isSet(tree, int(at.x()), int(at.y())))
            continue;
        const float s = (houseMesh.texCoords[2 * corner] + houseMesh.texCoords[2 * corner + 2] + houseMesh.texCoords[2 * corner + 4]) / 3;
        const float t = (houseMesh.texCoords[2 * corner + 1] + houseMesh.texCoords[2 * corner + 3] + houseMesh.texCoords[2 * corner + 5]) / 3;
        const QRgb texel = texture.pixel(qBound(0, int(s * texture.width()), texture.width() - 1),
                                         qBound(0, int(t * texture.height()), texture.height() - 1));
        const float nDotL = qMax(0.0f, QVector3D::dotProduct((QVector3D(-2, 3, 3.5f) - centre).normalized(), normal));
        const float factor = 0.8f * nDotL + 0.3f;
        const QRgb seen = frame.pixel(int(at.x()), int(at.y()));
        const auto expected = [factor](int channel) { return qMin(255.0f, channel * factor); };
        ++compared;
        if (qAbs(qRed(seen) - expected(qRed(texel))) <= 8 && qAbs(qGreen(seen) - expected(qGreen(texel))) <= 8 &&
            qAbs(qBlue(seen) - expected(qBlue(texel))) <= 8) {
            ++matched;
            brightest = qMax(brightest, factor);
            darkest = qMin(darkest, factor);
        }
    }
    QVERIFY(compared >= 4);
    QVERIFY2(matched >= compared * 3 / 4, qPrintable(QString("%1 of %2").arg(matched).arg(compared)));
    // Faces towards the light and faces away from it were both among them.
    QVERIFY2(brightest - darkest > 0.3f, qPrintable(QString("%1 .. %2").arg(darkest).arg(brightest)));
}

void SceneTest::houseBandShowsThroughTheTreeInFront()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    // Turn the eye round behind the tree (azimuth -45) and centre the scene.
    CameraRotator &camera = view.probe().camera();
    camera.startRotating(0, 0);
    camera.rotate(-85.0f * 512.0f / 180.0f, -5.0f * 512.0f / 90.0f);
    camera.stopRotating();
    camera.startPanning(0, 0);
    camera.pan(200, -60);
    camera.stopPanning();
    QVERIFY(view.waitForIdle());

    const QImage frame = view.grab();
    const QImage house = view.silhouette(houseMesh, view.probe().housePosition());
    const QImage tree = view.silhouette(treeMesh, view.probe().treePosition());
    const QImage houseBandOverTree = mask::intersection(mask::ring(house, 2, 3), mask::without(tree, mask::dilated(house, 1)));
    QVERIFY2(mask::count(houseBandOverTree) > 20, "the tree does not stand in front of the house's edge");
    QVERIFY(orangeShare(frame, houseBandOverTree) > 0.9);

    const QImage hiddenHouse = mask::intersection(mask::eroded(house, 2), mask::eroded(tree, 2));
    QVERIFY2(mask::count(hiddenHouse) > 200, "the tree hides too little of the house");
    QCOMPARE(orangeShare(frame, hiddenHouse), 0.0);
}

QTEST_MAIN(SceneTest)
#include "tst_scene.moc"

#include "SceneView.h"

#include <QDomDocument>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(OutlineMethod)

class SceneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { startView.reset(); }
    void modelsLoadIntoFilledBuffers_data();
    void modelsLoadIntoFilledBuffers();
    void objectsStandApartOnTheGround();
    void greetingsBlendIntoTheBackground();
    void firstFrameOutlinesTheHouseOnly();
    void litColoursFollowTheLight();
    void houseBandShowsThroughTheTreeInFront_data();
    void houseBandShowsThroughTheTreeInFront();
    void oneOutlineColourServesBothOutlines();
    void bandCoversTheLabels_data();
    void bandCoversTheLabels();
    void frameIsOpaqueWithAnAlphaBuffer_data();
    void frameIsOpaqueWithAnAlphaBuffer();

private:
    MeshArrays houseMesh;
    MeshArrays treeMesh;
    // A window at its start, shared by the tests that only look at it; the
    // tests that turn the camera or recolour an outline open their own.
    std::unique_ptr<SceneView> startView;
};

void SceneTest::initTestCase()
{
    houseMesh = SceneView::model("House.dae");
    treeMesh = SceneView::model("Tree.dae");
    QVERIFY(houseMesh.vertexCount > 0);
    QVERIFY(treeMesh.vertexCount > 0);
    startView = std::make_unique<SceneView>();
    QVERIFY(startView->waitForFirstFrame());
}

void SceneTest::modelsLoadIntoFilledBuffers_data()
{
    QTest::addColumn<QString>("model");
    for (const char *model :
         {"Ground.dae", "House.dae", "HouseOutline.dae", "Tree.dae", "TreeOutline.dae"})
        QTest::newRow(model) << QString::fromLatin1(model);
}

// Three corners for each triangle the file says its polylist holds.
static int declaredCorners(const QString &model)
{
    QFile file(":/Assets/Models/" + model);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return -1;
    const QDomElement polylist = document.elementsByTagName("polylist").item(0).toElement();
    return 3 * polylist.attribute("count").toInt();
}

// The upload step: three buffers of one entry per corner on the widget's context.
void SceneTest::modelsLoadIntoFilledBuffers()
{
    QFETCH(QString, model);
    const int vertexCount = declaredCorners(model);
    QVERIFY(vertexCount > 0);
    SceneView &view = *startView;
    view.widget.makeCurrent();
    MeshData mesh = ColladaLoader().load(":/Assets/Models/" + model);
    QCOMPARE(mesh.vertexCount, vertexCount);
    QVERIFY(mesh.positionBuffer.isCreated() && mesh.normalBuffer.isCreated() &&
            mesh.texCoordBuffer.isCreated());
    QVERIFY(mesh.positionBuffer.bind());
    QCOMPARE(mesh.positionBuffer.size(), vertexCount * 12);
    QVERIFY(mesh.normalBuffer.bind());
    QCOMPARE(mesh.normalBuffer.size(), vertexCount * 12);
    QVERIFY(mesh.texCoordBuffer.bind());
    QCOMPARE(mesh.texCoordBuffer.size(), vertexCount * 8);
    mesh = MeshData();
    view.widget.doneCurrent();
}

namespace {

// The box a mesh fills in the world under a model matrix.
struct Bounds
{
    QVector3D min{1e9f, 1e9f, 1e9f};
    QVector3D max{-1e9f, -1e9f, -1e9f};

    Bounds(const MeshArrays &mesh, const QMatrix4x4 &model)
    {
        for (int corner = 0; corner < mesh.vertexCount; ++corner) {
            const float *p = mesh.positions.constData() + 3 * corner;
            const QVector3D at = model.map(QVector3D(p[0], p[1], p[2]));
            for (int axis = 0; axis < 3; ++axis) {
                min[axis] = qMin(min[axis], at[axis]);
                max[axis] = qMax(max[axis], at[axis]);
            }
        }
    }

    bool overlapsOnTheGround(const Bounds &other) const
    {
        return min.x() < other.max.x() && other.min.x() < max.x() && min.z() < other.max.z() &&
               other.min.z() < max.z();
    }

    // Whether `inner` lies inside on every side, by more than nothing and
    // at most `margin`: a shell round its object. Its underside is hidden
    // under the ground and may reach further down.
    bool enclosesWithin(const Bounds &inner, float margin) const
    {
        for (int axis = 0; axis < 3; ++axis) {
            const float below = inner.min[axis] - min[axis];
            const float above = max[axis] - inner.max[axis];
            if (above <= 0 || above > margin || below <= 0 || (axis != 1 && below > margin))
                return false;
        }
        return true;
    }
};

// The value a 24-bit depth buffer holds for a world point seen by the camera
// `view` expects, under the fixed perspective from 0.1 to 500; in double
// precision, as single precision is as coarse as the buffer's steps.
qint64 depthValue(const SceneView &view, const QVector3D &world)
{
    const double distance = -view.pose.viewMatrix().map(world).z();
    const double nearPlane = 0.1, farPlane = 500.0;
    const double depth = farPlane / (farPlane - nearPlane) * (1.0 - nearPlane / distance);
    return qint64(depth * ((1 << 24) - 1));
}

} // namespace

// Every object stands on the ground plane y = 0 where the model files and the
// objects' placement put it: nothing floats or sinks, the house and the tree
// stand apart, and each outline shell wraps its own object.
void SceneTest::objectsStandApartOnTheGround()
{
    SceneView &view = *startView;
    const WidgetProbe probe = view.probe();
    const Bounds ground(scene::model("Ground.dae"), scene::modelMatrixOf(probe.ground()));
    QCOMPARE(ground.min.y(), 0.0f);
    QCOMPARE(ground.max.y(), 0.0f);

    const Bounds house(houseMesh, scene::modelMatrixOf(probe.house()));
    const Bounds tree(treeMesh, scene::modelMatrixOf(probe.tree()));
    for (const Bounds *object : {&house, &tree}) {
        // No gap a user could see between an object and the ground.
        QVERIFY2(object->min.y() >= 0.0f && object->min.y() < 0.01f,
                 qPrintable(QString::number(object->min.y())));
        QVERIFY(object->min.x() > ground.min.x() && object->max.x() < ground.max.x());
        QVERIFY(object->min.z() > ground.min.z() && object->max.z() < ground.max.z());
    }
    QVERIFY(!house.overlapsOnTheGround(tree));

    // The house's floor lies on its lowest plane; the depth buffer must tell
    // it from the ground under it, or the two would flicker through each other.
    const QMatrix4x4 houseModel = scene::modelMatrixOf(probe.house());
    for (int corner = 0; corner < houseMesh.vertexCount; ++corner) {
        const float *p = houseMesh.positions.constData() + 3 * corner;
        const QVector3D floor = houseModel.map(QVector3D(p[0], p[1], p[2]));
        if (floor.y() > house.min.y())
            continue;
        const QVector3D groundBelow(floor.x(), 0.0f, floor.z());
        QVERIFY2(depthValue(view, floor) != depthValue(view, groundBelow),
                 qPrintable(QString("floor corner %1 shares the ground's depth").arg(corner)));
    }

    // The shells are grown 0.11 (tree) and 0.15 (house) beyond their objects.
    const Bounds houseOutline(scene::model("HouseOutline.dae"),
                              scene::modelMatrixOf(probe.houseOutline()));
    const Bounds treeOutline(scene::model("TreeOutline.dae"),
                             scene::modelMatrixOf(probe.treeOutline()));
    QVERIFY(houseOutline.enclosesWithin(house, 0.2f));
    QVERIFY(treeOutline.enclosesWithin(tree, 0.2f));

    QVERIFY(probe.defaultProgram().isLinked());
    QVERIFY(probe.outliningProgram().isLinked());
    QVERIFY(probe.houseSelected());
    QVERIFY(!probe.treeSelected());
}

// A greeting's edges are its orange blended by coverage over what lies
// behind it, here the clear grey: every pixel of the greetings' boxes away
// from the house and its band lies on the way from that grey to the orange,
// and many lie between the two.
void SceneTest::greetingsBlendIntoTheBackground()
{
    SceneView &view = *startView;
    const QImage frame = view.grab();
    const QImage nearHouse = mask::dilated(view.silhouette(houseMesh, SceneView::housePosition), 8);
    const double grey = 51.0, orangeGreen = 0.65 * 255.0;
    int between = 0;
    for (const QVector3D &anchor : scene::houseLabelAnchors) {
        const QImage box = mask::without(scene::labelBox(view.projection(), anchor), nearHouse);
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                if (!mask::isSet(box, x, y))
                    continue;
                const QRgb seen = frame.pixel(x, y);
                // How far along the way the red channel is, from 51 to 255.
                const double along = (qRed(seen) - grey) / (255.0 - grey);
                QVERIFY2(
                    along > -0.01 &&
                        qAbs(qGreen(seen) - (grey + (orangeGreen - grey) * along)) <= 3 &&
                        qAbs(qBlue(seen) - grey * (1.0 - along)) <= 3,
                    qPrintable(QString("at %1,%2: %3").arg(x).arg(y).arg(QColor(seen).name())));
                between += along > 0.1 && along < 0.9;
            }
    }
    QVERIFY2(between > 500, qPrintable(QString::number(between)));
}

void SceneTest::firstFrameOutlinesTheHouseOnly()
{
    SceneView &view = *startView;
    const QImage frame = view.grab();
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);

    const QImage houseBand = mask::without(mask::ring(house, 2, 3), tree);
    QVERIFY(mask::count(houseBand) > 200);
    QVERIFY2(orangeShare(frame, houseBand) > 0.9,
             qPrintable(QString::number(orangeShare(frame, houseBand))));

    // Round the tree, away from the house and its band, nothing is orange.
    const QImage treeBand = mask::without(mask::ring(tree, 2, 4), mask::dilated(house, 12));
    QVERIFY(mask::count(treeBand) > 100);
    QCOMPARE(orangeShare(frame, treeBand), 0.0);
    // Nor inside either object.
    QVERIFY(orangeShare(frame, mask::without(house, mask::dilated(tree, 2))) < 0.02);
}

// Which triangle of the mesh each pixel centre shows, as index + 1 (0 where
// none), from a depth-tested rasterisation of the mesh.
static QImage triangleIds(const SceneView &view, const MeshArrays &mesh, const QVector3D &offset)
{
    const QMatrix4x4 projView = view.projection().projView;
    const int width = view.size().width(), height = view.size().height();
    QImage ids(width, height, QImage::Format_RGB32);
    ids.fill(0);
    QVector<float> depth(width * height, 2.0f);
    for (int t = 0; t < mesh.vertexCount / 3; ++t) {
        QVector3D corner[3];
        for (int i = 0; i < 3; ++i) {
            const float *p = mesh.positions.constData() + 9 * t + 3 * i;
            const QVector3D ndc = (projView * QVector4D(QVector3D(p[0], p[1], p[2]) + offset, 1.0f))
                                      .toVector3DAffine();
            corner[i] =
                QVector3D((ndc.x() + 1) * 0.5f * width, (1 - ndc.y()) * 0.5f * height, ndc.z());
        }
        const float area = (corner[1].x() - corner[0].x()) * (corner[2].y() - corner[0].y()) -
                           (corner[2].x() - corner[0].x()) * (corner[1].y() - corner[0].y());
        if (qAbs(area) < 1e-6f)
            continue;
        const int x0 =
            qMax(0, int(std::floor(qMin(corner[0].x(), qMin(corner[1].x(), corner[2].x())))));
        const int x1 = qMin(
            width - 1, int(std::ceil(qMax(corner[0].x(), qMax(corner[1].x(), corner[2].x())))));
        const int y0 =
            qMax(0, int(std::floor(qMin(corner[0].y(), qMin(corner[1].y(), corner[2].y())))));
        const int y1 = qMin(
            height - 1, int(std::ceil(qMax(corner[0].y(), qMax(corner[1].y(), corner[2].y())))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float weight[3];
                for (int i = 0; i < 3; ++i) {
                    const QVector3D &a = corner[(i + 1) % 3], &b = corner[(i + 2) % 3];
                    weight[i] =
                        ((b.x() - a.x()) * (py - a.y()) - (px - a.x()) * (b.y() - a.y())) / area;
                }
                if (weight[0] < 0 || weight[1] < 0 || weight[2] < 0)
                    continue;
                const float z = weight[0] * corner[0].z() + weight[1] * corner[1].z() +
                                weight[2] * corner[2].z();
                if (z < depth[y * width + x]) {
                    depth[y * width + x] = z;
                    ids.setPixel(x, y, 0xFF000000u | unsigned(t + 1));
                }
            }
    }
    return ids;
}

// For each id in the id buffer, a pixel well inside the part of its triangle
// that the buffer shows: the first, in reading order, whose 7 × 7
// neighbourhood is all that id.
static QHash<QRgb, QPoint> visiblePixels(const QImage &ids)
{
    QHash<QRgb, QPoint> pixels;
    for (int y = 3; y < ids.height() - 3; ++y)
        for (int x = 3; x < ids.width() - 3; ++x) {
            const QRgb id = ids.pixel(x, y);
            if (pixels.contains(id))
                continue;
            bool inside = true;
            for (int dy = -3; dy <= 3 && inside; ++dy)
                for (int dx = -3; dx <= 3 && inside; ++dx)
                    inside = ids.pixel(x + dx, y + dy) == id;
            if (inside)
                pixels.insert(id, QPoint(x, y));
        }
    return pixels;
}

// The default program's lighting on every house face the camera sees well.
void SceneTest::litColoursFollowTheLight()
{
    SceneView &view = *startView;
    const QImage frame = view.grab();
    QImage texture(":/Assets/Models/House.png");
    QVERIFY(!texture.isNull());
    texture = texture.mirrored(false, true);
    const QVector3D offset = SceneView::housePosition;
    const QImage tree = mask::dilated(view.silhouette(treeMesh, SceneView::treePosition), 3);
    const QHash<QRgb, QPoint> visible = visiblePixels(triangleIds(view, houseMesh, offset));
    const QVector3D eye = view.pose.viewMatrix().inverted().map(QVector3D(0, 0, 0));

    int compared = 0;
    float brightest = 0.0f, darkest = 2.0f;
    for (int t = 0; t < houseMesh.vertexCount / 3; ++t) {
        const QPoint at = visible.value(QRgb(0xFF000000u | unsigned(t + 1)), QPoint(-1, -1));
        if (at.x() < 0 || mask::isSet(tree, at.x(), at.y()))
            continue;
        QVector3D centre;
        float s = 0, u = 0;
        for (int i = 0; i < 3; ++i) {
            centre += QVector3D(houseMesh.positions[9 * t + 3 * i],
                                houseMesh.positions[9 * t + 3 * i + 1],
                                houseMesh.positions[9 * t + 3 * i + 2]) /
                      3.0f;
            s += houseMesh.texCoords[6 * t + 2 * i] / 3.0f;
            u += houseMesh.texCoords[6 * t + 2 * i + 1] / 3.0f;
        }
        centre += offset;
        const QVector3D normal = QVector3D(houseMesh.normals[9 * t], houseMesh.normals[9 * t + 1],
                                           houseMesh.normals[9 * t + 2])
                                     .normalized();
        if (QVector3D::dotProduct(normal, eye - centre) <= 0)
            continue;
        const QRgb texel =
            texture.pixel(qBound(0, int(s * texture.width()), texture.width() - 1),
                          qBound(0, int(u * texture.height()), texture.height() - 1));
        const float factor =
            scene::litFactor(view.projection().pointOnPlane(at, centre, normal), normal);
        const auto expected = [factor](int channel) { return qMin(255.0f, channel * factor); };
        const QRgb seen = frame.pixel(at);
        QVERIFY2(qAbs(qRed(seen) - expected(qRed(texel))) <= 3 &&
                     qAbs(qGreen(seen) - expected(qGreen(texel))) <= 3 &&
                     qAbs(qBlue(seen) - expected(qBlue(texel))) <= 3,
                 qPrintable(QString("triangle %1 at %2,%3: seen %4, texel %5 x %6")
                                .arg(t)
                                .arg(at.x())
                                .arg(at.y())
                                .arg(QColor(seen).name(), QColor(texel).name())
                                .arg(factor)));
        ++compared;
        brightest = qMax(brightest, factor);
        darkest = qMin(darkest, factor);
    }
    QVERIFY(compared >= 6);
    // Faces towards the light and faces away from it were both among them.
    QVERIFY2(brightest - darkest > 0.3f,
             qPrintable(QString("%1 .. %2").arg(darkest).arg(brightest)));
}

// Both outline methods draw their band in front of everything.
static void addOutlineMethodRows()
{
    QTest::addColumn<OutlineMethod>("method");
    QTest::newRow("shell") << OutlineMethod::Shell;
    QTest::newRow("screen-space") << OutlineMethod::ScreenSpace;
}

static void useOutlineMethod(SceneView &view, OutlineMethod method)
{
    OutlineStyle style;
    style.method = method;
    view.widget.setOutlineStyle(style);
}

void SceneTest::houseBandShowsThroughTheTreeInFront_data()
{
    addOutlineMethodRows();
}

void SceneTest::houseBandShowsThroughTheTreeInFront()
{
    QFETCH(OutlineMethod, method);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    useOutlineMethod(view, method);
    // Turn the eye round behind the tree (azimuth about -45) and centre the scene.
    view.turn(QPoint(-189, -36));
    view.pan(QPoint(200, -60));

    const QImage frame = view.grab();
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);
    const QImage houseBandOverTree =
        mask::intersection(mask::ring(house, 2, 3), mask::without(tree, mask::dilated(house, 1)));
    QVERIFY2(mask::count(houseBandOverTree) > 20,
             "the tree does not stand in front of the house's edge");
    QVERIFY(orangeShare(frame, houseBandOverTree) > 0.9);

    const QImage hiddenHouse = mask::intersection(mask::eroded(house, 2), mask::eroded(tree, 2));
    QVERIFY2(mask::count(hiddenHouse) > 200, "the tree hides too little of the house");
    QCOMPARE(orangeShare(frame, hiddenHouse), 0.0);
}

// Gives an outline a colour of its own; the outlines draw with the program
// that holds it.
static void setOutlineColour(SceneView &view, OutlineObject &outline, const QVector3D &colour)
{
    view.widget.makeCurrent();
    outline.setColor(colour);
    view.widget.doneCurrent();
}

// The colour lives in the program both outlines share: setting the tree's
// recolours the band round the selected house.
void SceneTest::oneOutlineColourServesBothOutlines()
{
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    setOutlineColour(view, view.probe().treeOutline(), QVector3D(0, 0, 1));

    const QImage frame = view.grab();
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);
    const QImage houseBand = mask::without(mask::ring(house, 2, 3), tree);
    QVERIFY2(colourShare(frame, houseBand, isBlue) > 0.9,
             qPrintable(QString::number(colourShare(frame, houseBand, isBlue))));
}

// The labels are drawn before the outline, so where the band and a label
// meet the band is on top. The band is blue here to tell it from the text.
void SceneTest::bandCoversTheLabels_data()
{
    addOutlineMethodRows();
}

void SceneTest::bandCoversTheLabels()
{
    QFETCH(OutlineMethod, method);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    useOutlineMethod(view, method);
    // Seen a little more from above, the chimney's band crosses the Chinese label.
    view.turn(QPoint(0, 88));
    setOutlineColour(view, view.probe().houseOutline(), QVector3D(0, 0, 1));

    const QImage frame = view.grab();
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage chineseLabel = scene::labelBox(view.projection(), scene::houseLabelAnchors[2]);

    const QImage bandOverLabel = mask::intersection(mask::ring(house, 2, 4), chineseLabel);
    QVERIFY2(mask::count(bandOverLabel) > 30, "the band does not cross the label");
    QCOMPARE(colourShare(frame, bandOverLabel, isBlue), 1.0);
    // The label is there, beside the band.
    QVERIFY(orangeShare(frame, mask::without(chineseLabel, mask::dilated(house, 10))) > 0.05);
}

void SceneTest::frameIsOpaqueWithAnAlphaBuffer_data()
{
    QTest::addColumn<bool>("selectTree");
    QTest::newRow("house selected") << false;
    QTest::newRow("tree selected") << true;
}

// A compositor that honours the window's alpha (Wayland, macOS) shows the
// desktop through every pixel whose alpha is below 1, such as glyph edges
// blended into the frame.
void SceneTest::frameIsOpaqueWithAnAlphaBuffer()
{
    QFETCH(bool, selectTree);
    QSurfaceFormat format = Widget::requestedFormat();
    format.setAlphaBufferSize(8);
    SceneView view(SceneView::defaultSize, format);
    QVERIFY(view.waitForFirstFrame());
    if (selectTree) {
        const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);
        const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
        QVERIFY(view.click(mask::wellInside(tree, house)));
        QVERIFY(view.probe().treeSelected());
    }

    const QImage frame = view.widget.grabFramebuffer();
    QVERIFY2(frame.hasAlphaChannel(), "the frame was read back without its alpha");
    int translucent = 0, orange = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            translucent += qAlpha(frame.pixel(x, y)) != 255;
            orange += isOrange(frame.pixel(x, y));
        }
    // The outline and the labels, with their blended edges, are in the frame.
    QVERIFY(orange > 1000);
    QCOMPARE(translucent, 0);
}

QTEST_MAIN(SceneTest)
#include "tst_scene.moc"

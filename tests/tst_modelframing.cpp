// The model's numbers without OpenGL: the camera that frames it, the planes
// that hold it, the steps that scale with it, the ranges it is drawn in and
// what its labels say. Expected values come from projecting points of the
// bounding sphere and the ground through the camera, and from the rule.
#include "ModelSamples.h"
#include "camera/CameraRotator.h"
#include "model/ModelCheck.h"
#include "model/ModelFraming.h"
#include "model/ModelLabels.h"
#include "model/PackedModel.h"

#include <QtMath>
#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(PackedModel::Range)
Q_DECLARE_METATYPE(std::vector<PackedModel::Range>)

namespace {

QMatrix4x4 projectionFor(const ModelFraming &framing, float aspect, float distance)
{
    const ModelFraming::Planes planes = framing.planes(distance);
    QMatrix4x4 projection;
    projection.perspective(50.0f, aspect, planes.nearPlane, planes.farPlane);
    return projection;
}

// The largest distance from the window's middle, in pixels, of a point of
// the sphere's surface.
double projectedRadius(const QMatrix4x4 &toClip, const QVector3D &centre, float radius,
                       const QSize &size)
{
    double widest = 0.0;
    for (int a = 0; a <= 180; ++a)
        for (int b = 0; b < 360; ++b) {
            const double theta = qDegreesToRadians(double(a)), phi = qDegreesToRadians(double(b));
            const QVector3D point =
                centre + QVector3D(float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                                   float(std::sin(theta) * std::sin(phi))) *
                             radius;
            const QVector3D ndc = toClip.map(point);
            widest = qMax(widest,
                          std::hypot(ndc.x() * size.width() / 2.0, ndc.y() * size.height() / 2.0));
        }
    return widest;
}

// How far along the line of sight each point lies, for a view.
std::vector<float> depths(const QMatrix4x4 &view, const std::vector<QVector3D> &points)
{
    std::vector<float> result;
    for (const QVector3D &point : points)
        result.push_back(-view.map(point).z());
    return result;
}

} // namespace

class ModelFramingTest : public QObject
{
    Q_OBJECT

private slots:
    void sphereFillsFourFifthsOfTheSmallerSide_data();
    void sphereFillsFourFifthsOfTheSmallerSide();
    void planesHoldTheModelAndItsGround_data();
    void planesHoldTheModelAndItsGround();
    void stepsScaleWithTheModel();
    void degenerateBoxesStillFrame();
    void rangesLeaveOutTheSelectedObject_data();
    void rangesLeaveOutTheSelectedObject();
    void packingKeepsObjectsAndMaterials();
    void checkFindsTheBoxItself();
    void labelTexts_data();
    void labelTexts();
};

void ModelFramingTest::sphereFillsFourFifthsOfTheSmallerSide_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("radius");
    QTest::newRow("wide, 1 mm") << QSize(800, 500) << 0.001f;
    QTest::newRow("tall, 10 km") << QSize(400, 900) << 10000.0f;
    QTest::newRow("square, 1 m") << QSize(512, 512) << 1.0f;
}

// The camera that frames a box, through the projection at its distance:
// the box's bounding sphere reaches 0.4 of the smaller side from the middle.
void ModelFramingTest::sphereFillsFourFifthsOfTheSmallerSide()
{
    QFETCH(QSize, size);
    QFETCH(float, radius);
    const QVector3D centre(5.0f * radius, -2.0f * radius, 0.5f * radius);
    const QVector3D half = QVector3D(1.0f, 2.0f, 2.0f) * (radius / 3.0f);
    const ModelFraming framing(centre - half, centre + half);
    QCOMPARE(framing.radius(), radius);
    const float aspect = float(size.width()) / float(size.height());
    CameraRotator camera(10.0f, 15.0f, 40.0f, 2.0f, 2.0f);
    camera.frame(framing.cameraFraming(aspect));
    const QMatrix4x4 toClip =
        projectionFor(framing, aspect, camera.eyeDistance()) * camera.viewMatrix();
    const double expected = 0.4 * qMin(size.width(), size.height());
    const double measured = projectedRadius(toClip, centre, radius, size);
    QVERIFY2(qAbs(measured / expected - 1.0) < 0.002,
             qPrintable(QString("%1 against %2").arg(measured).arg(expected)));
    const QVector3D middle = toClip.map(centre);
    QVERIFY(qAbs(middle.x()) < 1e-4f && qAbs(middle.y()) < 1e-4f);
    // Tilted and turned as the built-in start view is.
    const CameraRotator::Framing &start = camera.startFraming();
    QCOMPARE(start.angleX, 15.0f);
    QCOMPARE(start.angleY, 40.0f);
}

void ModelFramingTest::planesHoldTheModelAndItsGround_data()
{
    QTest::addColumn<float>("size");
    QTest::addColumn<float>("distanceFactor");
    for (const float size : {0.001f, 1.0f, 10000.0f})
        for (const float factor : {1.0f, 0.3f, 20.0f})
            QTest::addRow("%g m, %g times the framed distance", double(size), double(factor))
                << size << factor;
}

// Every corner of the box and of the ground in front of the camera lies
// between the planes, whatever the turn; and the planes are no further
// apart than 24-bit depth resolves the model with.
void ModelFramingTest::planesHoldTheModelAndItsGround()
{
    QFETCH(float, size);
    QFETCH(float, distanceFactor);
    const QVector3D low = QVector3D(-1.0f, 0.0f, -0.5f) * size;
    const QVector3D high = QVector3D(1.0f, 0.2f, 0.5f) * size;
    const ModelFraming framing(low, high);
    const float distance = framing.distance(1.5f) * distanceFactor;
    const ModelFraming::Planes planes = framing.planes(distance);
    std::vector<QVector3D> points;
    for (int corner = 0; corner < 8; ++corner)
        points.emplace_back(corner & 1 ? high.x() : low.x(), corner & 2 ? high.y() : low.y(),
                            corner & 4 ? high.z() : low.z());
    const float halfGround = framing.groundSide() / 2.0f;
    for (const float dx : {-halfGround, halfGround})
        for (const float dz : {-halfGround, halfGround})
            points.push_back(framing.groundCentre() + QVector3D(dx, 0.0f, dz));
    QVERIFY(framing.groundCentre().y() < low.y());
    for (const float turn : {0.0f, 40.0f, 135.0f, 260.0f})
        for (const float tilt : {-80.0f, 15.0f, 85.0f}) {
            CameraRotator::Framing at = framing.cameraFraming(1.5f);
            at.distance = distance;
            at.angleX = tilt;
            at.angleY = turn;
            CameraRotator camera(1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
            camera.frame(at);
            for (const float depth : depths(camera.viewMatrix(), points))
                if (depth > 0.0f)
                    QVERIFY2(depth > planes.nearPlane && depth < planes.farPlane,
                             qPrintable(QString("%1 outside %2 to %3")
                                            .arg(double(depth))
                                            .arg(double(planes.nearPlane))
                                            .arg(double(planes.farPlane))));
        }
    QVERIFY(planes.nearPlane > 0.0f && planes.farPlane / planes.nearPlane <= 2000.0f);
}

// Pans and zooms move the framed model by the same share of the view as the
// built-in scene: the steps grow with the framing distance.
void ModelFramingTest::stepsScaleWithTheModel()
{
    const ModelFraming framing(QVector3D(0, 0, 0), QVector3D(300, 100, 200));
    const CameraRotator::Framing start = framing.cameraFraming(1.0f);
    const float scale = start.distance / 10.0f;
    QCOMPARE(start.stepScale, scale);
    CameraRotator camera(10.0f, 15.0f, 40.0f, 2.0f, 2.0f);
    camera.frame(start);
    camera.zoom(120.0f);
    QVERIFY(qAbs(camera.eyeDistance() - (start.distance - 0.24f * scale)) < 1e-3f * scale);
    camera.panBy(100.0f, 0.0f);
    const QMatrix4x4 moved = camera.viewMatrix();
    camera.reset();
    QVERIFY(camera.isAtStart());
    camera.zoom(120.0f);
    QVERIFY(qAbs((moved.column(3).x() - camera.viewMatrix().column(3).x()) - scale) <
            1e-4f * scale);
}

// A box of one point, or flat in every direction but one, still gives a
// finite camera and planes.
void ModelFramingTest::degenerateBoxesStillFrame()
{
    for (const QVector3D &high : {QVector3D(2, 3, 4), QVector3D(2, 3, 9)}) {
        const ModelFraming framing(QVector3D(2, 3, 4), high);
        const float distance = framing.distance(0.5f);
        const ModelFraming::Planes planes = framing.planes(distance);
        QVERIFY(framing.radius() > 0.0f && std::isfinite(distance) && distance > 0.0f);
        QVERIFY(planes.nearPlane > 0.0f && planes.farPlane > planes.nearPlane);
        QVERIFY(framing.groundSide() > 0.0f);
    }
}

void ModelFramingTest::rangesLeaveOutTheSelectedObject_data()
{
    using Range = PackedModel::Range;
    using Ranges = std::vector<Range>;
    QTest::addColumn<Range>("selected");
    QTest::addColumn<Ranges>("expected");
    QTest::newRow("the first of a material") << Range{0, 36, 0} << Ranges{{36, 36, 0}, {72, 12, 1}};
    QTest::newRow("inside a material")
        << Range{12, 12, 0} << Ranges{{0, 12, 0}, {24, 48, 0}, {72, 12, 1}};
    QTest::newRow("a material alone") << Range{72, 12, 1} << Ranges{{0, 72, 0}};
}

void ModelFramingTest::rangesLeaveOutTheSelectedObject()
{
    using Range = PackedModel::Range;
    QFETCH(Range, selected);
    QFETCH(std::vector<Range>, expected);
    const std::vector<Range> ranges =
        PackedModel::rangesWithout({{0, 72, 0}, {72, 12, 1}}, selected);
    QCOMPARE(ranges.size(), expected.size());
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        QCOMPARE(ranges[index].first, expected[index].first);
        QCOMPARE(ranges[index].count, expected[index].count);
        QCOMPARE(ranges[index].material, expected[index].material);
    }
}

// Objects of one material lie side by side, each vertex in world space with
// its object's number, every index into its own object's vertices.
void ModelFramingTest::packingKeepsObjectsAndMaterials()
{
    auto model = samples::grid(3, 1, 2.0f);
    model->materials.resize(2);
    model->meshes[0].material = 1;
    model->meshes[2].material = 0;
    model->meshes[1].transform.translate(0.0f, 10.0f, 0.0f);
    const PackedModel packed(*model);
    QCOMPARE(packed.materialRanges().size(), std::size_t(3));
    QCOMPARE(packed.materialRanges()[0].material, -1);
    QCOMPARE(packed.objects()[1].indices.first, 0u);
    QCOMPARE(packed.objects()[2].indices.first, 36u);
    QCOMPARE(packed.objects()[0].indices.first, 72u);
    QCOMPARE(packed.objects()[1].minimum, QVector3D(2, 10, 0));
    QCOMPARE(packed.indices().size(), std::size_t(108));
    for (int object = 0; object < 3; ++object) {
        const PackedModel::Range &range = packed.objects()[std::size_t(object)].indices;
        for (quint32 at = range.first; at < range.first + range.count; ++at) {
            const float *vertex =
                packed.vertices().data() + packed.indices()[at] * PackedModel::floatsPerVertex;
            QCOMPARE(vertex[PackedModel::objectOffset], float(object));
        }
    }
    // A cube's corner steps out diagonally, far enough to move each face one unit.
    const float *corner = packed.vertices().data() + PackedModel::shellNormalOffset;
    const QVector3D step(corner[0], corner[1], corner[2]);
    QVERIFY(qAbs(step.length() - std::sqrt(3.0f)) < 1e-5f);
    QVERIFY(qAbs(qAbs(step.x()) - 1.0f) < 1e-5f && qAbs(qAbs(step.z()) - 1.0f) < 1e-5f);
}

// The box comes from the vertices at their transforms, not from the file.
void ModelFramingTest::checkFindsTheBoxItself()
{
    auto model = samples::grid(2, 1, 2.0f);
    model->minimum = QVector3D(-100, -100, -100);
    model->meshes[1].transform.scale(2.0f);
    const ModelCheck check(*model);
    QVERIFY2(check.isShowable(), qPrintable(check.whyNot()));
    QCOMPARE(check.minimum(), QVector3D(0, 0, 0));
    QCOMPARE(check.maximum(), QVector3D(6, 2, 2));
}

void ModelFramingTest::labelTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("object");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("its own name") << "Wheel" << 0 << "car.fbx"
                                  << "Wheel";
    QTest::newRow("no name: the file's and the number from 1") << "" << 2 << "/home/someone/car.fbx"
                                                               << "car.fbx #3";
    QTest::newRow("a long name clipped")
        << QString(100000, 'n') << 1 << "a.obj" << QString(48, 'n') + "...";
    const QString faces = QString::fromUcs4(U"\U0001F600", 1).repeated(60);
    QTest::newRow("clipped between characters, not within one")
        << faces << 0 << "a.obj" << QString::fromUcs4(U"\U0001F600", 1).repeated(48) + "...";
}

void ModelFramingTest::labelTexts()
{
    QFETCH(QString, name);
    QFETCH(int, object);
    QFETCH(QString, file);
    QFETCH(QString, shown);
    auto model = samples::grid(3, 1, 2.0f);
    model->meshes[std::size_t(object)].name = name;
    QCOMPARE(ModelLabels::name(*model, object, file), shown);
    QCOMPARE(ModelLabels::triangles(1), QStringLiteral("1 triangle"));
    QCOMPARE(ModelLabels::triangles(12), QStringLiteral("12 triangles"));
    QCOMPARE(ModelLabels::triangles(1000000), QStringLiteral("1,000,000 triangles"));
}

QTEST_MAIN(ModelFramingTest)
#include "tst_modelframing.moc"

// A model in the window: framed, every object selectable by click and Tab,
// its materials and light on the pixels, its objects outlined by a shell
// without gaps, drawn whole from a millimetre to ten kilometres, labelled,
// and the built-in scene back as it was. Where things should appear comes
// from the tests' own camera (ModelPose) and the models' own numbers.
#include "Colours.h"
#include "FirstFrame.h"
#include "Input.h"
#include "Masks.h"
#include "ModelPose.h"
#include "ModelSamples.h"
#include "ObservedWidget.h"
#include "SilhouetteDistance.h"
#include "WidgetProbe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtMath>
#include <QtTest>
#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(OutlineMethod)

namespace {

using View = PassViews::View;

// The object a pixel of the pick image shows: its number plus one in 24 bits.
int objectOf(QRgb pixel)
{
    return int(pixel & 0xFFFFFF) - 1;
}

QImage pixelsOf(const QImage &pick, int object)
{
    return mask::of(pick, [object](QRgb pixel) { return objectOf(pixel) == object; });
}

// A window showing a model, on a context that reports every GL error.
struct ModelView
{
    explicit ModelView(const QSize &size) : frames(&widget, &QOpenGLWidget::frameSwapped)
    {
        widget.resize(size);
    }

    // Without captions, the views hold nothing but their passes.
    bool show()
    {
        widget.setCaptionShown(false);
        widget.show();
        return waitForFirstFrame(widget, frames);
    }

    bool showModel(const std::shared_ptr<ModelData> &model, const QString &file = "model.glb")
    {
        this->model = model;
        widget.showModel(model, file);
        return widget.showsModel();
    }

    QImage grab(View view = View::Frame)
    {
        widget.showView(view);
        const QImage image = widget.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        widget.showView(View::Frame);
        return image;
    }

    ModelPose pose() const { return ModelPose(model->minimum, model->maximum, widget.size()); }

    bool click(const QPointF &at)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at.toPoint());
        return QTest::qWaitFor([this] { return !WidgetProbe{widget}.clickPending(); }, 10000);
    }

    // Every error that GL reported so far, none expected.
    QString glErrors() const { return widget.errors.join('\n'); }

    ObservedWidget widget;
    QSignalSpy frames;
    std::shared_ptr<ModelData> model;
};

// A unit cube whose faces keep their own normals, as a file with hard edges has them.
std::shared_ptr<ModelData> cube()
{
    return samples::of({samples::box(QVector3D(0, 0, 0), QVector3D(1, 1, 1), "cube")});
}

// A UV sphere of `radius` round `centre`, finely cut.
ModelData::Mesh sphere(const QVector3D &centre, float radius)
{
    constexpr int slices = 96;
    constexpr int stacks = 48;
    ModelData::Mesh mesh;
    for (int stack = 0; stack <= stacks; ++stack)
        for (int slice = 0; slice <= slices; ++slice) {
            const double theta = M_PI * stack / stacks;
            const double phi = 2.0 * M_PI * slice / slices;
            const QVector3D normal(float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                                   float(std::sin(theta) * std::sin(phi)));
            const QVector3D position = centre + normal * radius;
            for (int axis = 0; axis < 3; ++axis) {
                mesh.positions.push_back(position[axis]);
                mesh.normals.push_back(normal[axis]);
                mesh.shellNormals.push_back(normal[axis]);
            }
        }
    for (int stack = 0; stack < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice) {
            const quint32 a = quint32(stack * (slices + 1) + slice);
            const quint32 b = a + slices + 1;
            for (const quint32 index : {a, b, a + 1, a + 1, b, b + 1})
                mesh.indices.push_back(index);
        }
    mesh.minimum = centre - QVector3D(radius, radius, radius);
    mesh.maximum = centre + QVector3D(radius, radius, radius);
    return mesh;
}

// How much of the region where a box should show, in front of the others,
// holds its own pick colour.
double shareOfOwnColour(const QImage &pick, const ModelPose &pose, const ModelData &model,
                        int object, int inFront)
{
    const auto silhouette = [&](int index) {
        return pose.screen().silhouette(samples::expanded(model.meshes[std::size_t(index)]), {});
    };
    QImage expected = mask::eroded(silhouette(object), 1);
    if (inFront >= 0)
        expected = mask::without(expected, mask::dilated(silhouette(inFront), 1));
    int total = 0, own = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (mask::isSet(expected, x, y)) {
                ++total;
                own += objectOf(pick.pixel(x, y)) == object;
            }
    return total > 20 ? double(own) / total : 0.0;
}

QColor lit(const QVector4D &colour, const QVector3D &point, const QVector3D &light)
{
    const QVector3D toLight = (light - point).normalized();
    const float factor =
        0.8f * qMax(0.0f, QVector3D::dotProduct(toLight, QVector3D(0, 0, 1))) + 0.3f;
    return QColor::fromRgbF(qMin(1.0f, colour.x() * factor), qMin(1.0f, colour.y() * factor),
                            qMin(1.0f, colour.z() * factor));
}

bool near(QRgb pixel, const QColor &expected, int tolerance)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance &&
           qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString rgb(QRgb pixel)
{
    return QString("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

QString rgb(const QColor &colour)
{
    return rgb(colour.rgb());
}

} // namespace

class ModelSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void shellBandHasNoGaps_data();
    void shellBandHasNoGaps();
    void splitOutlinesHalfTheObjectEach();
    void framingFillsFourFifthsOfTheSmallerSide_data();
    void framingFillsFourFifthsOfTheSmallerSide();
    void clicksPickAmongAThousandObjects();
    void tabStepsThroughTheObjectsInOrder();
    void materialsAndLightReachThePixels();
    void tinyAndHugeModelsDrawWhole_data();
    void tinyAndHugeModelsDrawWhole();
    void labelsNameTheSelectedObject();
    void namesShowInEveryScript_data();
    void namesShowInEveryScript();
    void aCharacterNoFontHasShowsOnePlaceholder();
    void builtInSceneComesBackAsAtStart();
    void unshowableModelsKeepWhatIsShown_data();
    void unshowableModelsKeepWhatIsShown();
    void modelShownBeforeTheWindowAndAfterANewContext();
};

void ModelSceneTest::shellBandHasNoGaps_data()
{
    QTest::addColumn<OutlineMethod>("method");
    QTest::addColumn<QPoint>("turn");
    for (const OutlineMethod method : {OutlineMethod::Shell, OutlineMethod::ScreenSpace}) {
        const char *name = method == OutlineMethod::Shell ? "shell" : "screen-space";
        QTest::addRow("%s, framed", name) << method << QPoint();
        QTest::addRow("%s, turned, from above", name) << method << QPoint(120, 90);
        QTest::addRow("%s, turned the other way, from below", name) << method << QPoint(-150, -70);
    }
}

// The band round the cube's silhouette, measured against the pick image as
// tst_outlinewidth measures the built-in objects' bands: no pixel next to the
// silhouette left out, and wide everywhere, corners included; the
// screen-space band alike.
void ModelSceneTest::shellBandHasNoGaps()
{
    QFETCH(OutlineMethod, method);
    QFETCH(QPoint, turn);
    ModelView view(QSize(640, 480));
    QVERIFY(view.show());
    QVERIFY(view.showModel(cube()));
    OutlineStyle style;
    style.method = method;
    view.widget.setOutlineStyle(style);
    const QPoint centre(320, 240);
    mouseDrag(&view.widget, Qt::MiddleButton, centre, centre + turn);

    const QImage silhouette = pixelsOf(view.grab(View::PickImage), 0);
    QVERIFY2(mask::count(silhouette) > 5000, qPrintable(QString::number(mask::count(silhouette))));
    const QImage band = view.grab(View::Band);
    constexpr int reach = 40;
    const SilhouetteDistance distance(silhouette, reach);
    int gaps = 0, edge = 0;
    float narrowest = SilhouetteDistance::infinity;
    QPoint firstGap;
    for (int y = 1; y + 1 < band.height(); ++y)
        for (int x = 1; x + 1 < band.width(); ++x) {
            if (mask::isSet(silhouette, x, y))
                continue;
            const bool inBand = qRed(band.pixel(x, y)) >= 128;
            const float d = distance.at(x, y);
            if (d < 1.5f) {
                ++edge;
                if (!inBand && gaps++ == 0)
                    firstGap = QPoint(x, y);
            }
            // Where the band ends: a band pixel beside one beyond it.
            if (inBand && qRed(band.pixel(x + 1, y)) < 128 && !mask::isSet(silhouette, x + 1, y))
                narrowest = qMin(narrowest, (d + distance.at(x + 1, y)) / 2.0f - 0.5f);
        }
    QVERIFY(edge > 200);
    QVERIFY2(gaps == 0, qPrintable(QString("%1 of %2 pixels next to the silhouette uncovered, the "
                                           "first at (%3, %4)")
                                       .arg(gaps)
                                       .arg(edge)
                                       .arg(firstGap.x())
                                       .arg(firstGap.y())));
    // As the house's band at the start view, which is at least 8 pixels wide.
    QVERIFY2(narrowest >= 5.0f && narrowest < 30.0f,
             qPrintable(QString::number(double(narrowest))));
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

// The split frame through the selected cube: the shell's frame on the
// columns before the divider, the screen-space frame's after it, the
// divider in the middle half of the cube's box.
void ModelSceneTest::splitOutlinesHalfTheObjectEach()
{
    ModelView view(QSize(640, 480));
    QVERIFY(view.show());
    QVERIFY(view.showModel(samples::grid(3, 1, 2.0f)));
    view.widget.selectObjectAt(2);
    OutlineStyle style;
    const QImage shell = view.grab();
    style.method = OutlineMethod::ScreenSpace;
    view.widget.setOutlineStyle(style);
    const QImage screenSpace = view.grab();
    style.split = true;
    view.widget.setOutlineStyle(style);
    const QImage split = view.grab();
    const QRect box = boundingBox(pixelsOf(view.grab(View::PickImage), 2));
    const auto sameColumn = [](const QImage &a, const QImage &b, int x) {
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        return true;
    };
    int divider = 0;
    while (divider < split.width() && sameColumn(split, shell, divider))
        ++divider;
    QVERIFY2(divider > box.left() + box.width() / 4 && divider < box.right() - box.width() / 4,
             qPrintable(QString("%1 in %2 to %3").arg(divider).arg(box.left()).arg(box.right())));
    // On a multisampled frame the column at the divider may mix the two.
    for (int x = divider + 1; x < split.width(); ++x)
        QVERIFY2(sameColumn(split, screenSpace, x), qPrintable(QString::number(x)));
    QVERIFY(shell != screenSpace);
}

void ModelSceneTest::framingFillsFourFifthsOfTheSmallerSide_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(640, 400);
    QTest::newRow("tall") << QSize(360, 600);
    QTest::newRow("square") << QSize(500, 500);
    QTest::newRow("very wide") << QSize(900, 300);
}

// A sphere drawn inside its box: the box's bounding sphere, √3 times as
// large, fills four fifths of the smaller side, so the sphere itself shows
// at the size that its distance gives it, centred in the window. Home comes
// back to exactly that after an orbit, a pan and a zoom.
void ModelSceneTest::framingFillsFourFifthsOfTheSmallerSide()
{
    QFETCH(QSize, size);
    ModelView view(size);
    QVERIFY(view.show());
    const QVector3D centre(3.0f, -2.0f, 1.5f);
    QVERIFY(view.showModel(samples::of({sphere(centre, 2.0f)})));

    const QImage pick = view.grab(View::PickImage);
    const QRect drawn = boundingBox(pixelsOf(pick, 0));
    const ModelPose pose = view.pose();
    QCOMPARE(pose.radius, float(2.0 * std::sqrt(3.0)));
    // The sphere of radius 2, seen from the distance that frames its box.
    const double d = double(pose.distance());
    const double halfHeight = std::tan(qDegreesToRadians(25.0));
    const double expectedRadius =
        (size.height() / 2.0) * (2.0 / std::sqrt(d * d - 4.0)) / halfHeight;
    // Which is the bounding sphere's share of the smaller side, in turn.
    const double boundingDiameter =
        size.height() * (pose.radius / std::sqrt(d * d - pose.radius * pose.radius)) / halfHeight;
    QVERIFY(qAbs(boundingDiameter / qMin(size.width(), size.height()) - 0.8) < 1e-3);
    for (const double measured : {drawn.width() / 2.0, drawn.height() / 2.0})
        QVERIFY2(qAbs(measured / expectedRadius - 1.0) < 0.02,
                 qPrintable(QString("%1 against %2").arg(measured).arg(expectedRadius)));
    const QPointF middle = QRectF(drawn).center();
    QVERIFY2(qAbs(middle.x() - size.width() / 2.0) <= 1.0 &&
                 qAbs(middle.y() - size.height() / 2.0) <= 1.0,
             qPrintable(QString("(%1, %2)").arg(middle.x()).arg(middle.y())));

    const QPoint at(size.width() / 2, size.height() / 2);
    mouseDrag(&view.widget, Qt::MiddleButton, at, at + QPoint(40, 25));
    mouseDrag(&view.widget, Qt::RightButton, at, at + QPoint(-30, 20));
    turnWheel(&view.widget, 360);
    QVERIFY(view.grab(View::PickImage) != pick);
    QTest::keyClick(&view.widget, Qt::Key_Home);
    QCOMPARE(view.grab(View::PickImage), pick);
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

// A wall of 40 by 25 cubes seen from the framed view: a click on a cube's
// projected centre selects that cube.
void ModelSceneTest::clicksPickAmongAThousandObjects()
{
    ModelView view(QSize(800, 800));
    QVERIFY(view.show());
    QVERIFY(view.showModel(samples::grid(40, 25, 2.0f)));
    QCOMPARE(view.widget.objectCount(), 1000);
    QCOMPARE(view.widget.selectedObject(), 0);
    const ScreenProjection screen = view.pose().screen();
    const QImage pick = view.grab(View::PickImage);
    for (const int object : {999, 0, 39, 40, 517, 960, 123, 1, 998, 642, 300, 871}) {
        const QVector3D low(float(object % 40) * 2.0f, float(object / 40) * 2.0f, 0.0f);
        const QPointF centre = screen.project(low + QVector3D(0.5f, 0.5f, 0.5f));
        QCOMPARE(objectOf(pick.pixel(centre.toPoint())), object);
        QVERIFY(view.click(centre));
        QCOMPARE(view.widget.selectedObject(), object);
    }
    // Between the cubes lies the ground, which no click selects.
    QVERIFY(view.click(screen.project(QVector3D(1.5f, 1.5f, 0.5f))));
    QCOMPARE(view.widget.selectedObject(), 871);
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

void ModelSceneTest::tabStepsThroughTheObjectsInOrder()
{
    ModelView view(QSize(400, 300));
    QVERIFY(view.show());
    QVERIFY(view.showModel(samples::grid(5, 1, 2.0f)));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&view.widget, key, modifiers);
        return view.widget.selectedObject();
    };
    QCOMPARE(view.widget.selectedObject(), 0);
    QCOMPARE(press(Qt::Key_Tab), 1);
    QCOMPARE(press(Qt::Key_Tab), 2);
    QCOMPARE(press(Qt::Key_Backtab, Qt::ShiftModifier), 1);
    QCOMPARE(press(Qt::Key_Backtab, Qt::ShiftModifier), 0);
    QCOMPARE(press(Qt::Key_Backtab, Qt::ShiftModifier), 4);
    QCOMPARE(press(Qt::Key_Tab), 0);
    view.widget.selectObjectAt(3);
    QCOMPARE(press(Qt::Key_Tab), 4);
    QCOMPARE(press(Qt::Key_Tab), 0);
}

// Two cards facing the camera's side: one textured (its image's top row one
// colour, the bottom row another), with a base colour and vertex colours;
// one with a base colour alone. Each pixel is their product, lit by the
// light placed from the model's box.
void ModelSceneTest::materialsAndLightReachThePixels()
{
    ModelData::Mesh textured = samples::card(QVector3D(-2, 0, 0), QVector3D(0, 2, 0), "textured");
    for (int corner = 0; corner < 4; ++corner)
        textured.colors.insert(textured.colors.end(), {0.9f, 0.8f, 1.0f, 1.0f});
    textured.material = 0;
    ModelData::Mesh plain = samples::card(QVector3D(0.5f, 0, 0), QVector3D(2.5f, 2, 0), "plain");
    plain.texCoords.clear();
    plain.material = 1;
    auto model = samples::of({textured, plain});
    QImage image(2, 2, QImage::Format_RGBA8888);
    const QColor top(200, 100, 50), bottom(60, 180, 220);
    image.setPixelColor(0, 0, top);
    image.setPixelColor(1, 0, top);
    image.setPixelColor(0, 1, bottom);
    image.setPixelColor(1, 1, bottom);
    model->images.push_back(image);
    const QVector4D texturedBase(0.9f, 1.0f, 0.8f, 1.0f), plainBase(0.3f, 0.6f, 0.45f, 1.0f);
    model->materials.push_back({texturedBase, 0});
    model->materials.push_back({plainBase, -1});

    ModelView view(QSize(640, 480));
    QVERIFY(view.show());
    QVERIFY(view.showModel(model));
    const QImage frame = view.grab();
    const ModelPose pose = view.pose();
    const ScreenProjection screen = pose.screen();
    struct Probe
    {
        QVector3D point;
        QVector4D colour;
    };
    const auto texel = [&](const QColor &colour) {
        return QVector4D(float(colour.redF()) * texturedBase.x() * 0.9f,
                         float(colour.greenF()) * texturedBase.y() * 0.8f,
                         float(colour.blueF()) * texturedBase.z() * 1.0f, 1.0f);
    };
    // t = 0.75 and 0.25 are the centres of the image's two rows.
    const Probe probes[] = {
        {QVector3D(-1.0f, 1.5f, 0.0f), texel(top)},
        {QVector3D(-1.0f, 0.5f, 0.0f), texel(bottom)},
        {QVector3D(1.5f, 1.0f, 0.0f), plainBase},
    };
    for (const Probe &probe : probes) {
        const QPoint at = screen.project(probe.point).toPoint();
        const QVector3D onCard = screen.pointOnPlane(at, probe.point, QVector3D(0, 0, 1));
        const QColor expected = lit(probe.colour, onCard, pose.light());
        QVERIFY2(near(frame.pixel(at), expected, 3),
                 qPrintable(QString("at (%1, %2): %3, expected %4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(rgb(frame.pixel(at)), rgb(expected))));
    }
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

void ModelSceneTest::tinyAndHugeModelsDrawWhole_data()
{
    QTest::addColumn<float>("metres");
    QTest::newRow("a 1 mm part") << 0.001f;
    QTest::newRow("a 10 km terrain") << 10000.0f;
    QTest::newRow("a 5 m room") << 5.0f;
}

// A slab `metres` wide with a box a twentieth as wide on it: every pixel
// where each should show holds its own pick colour, so neither plane cuts
// them and the depth buffer tells the small box from the slab it stands on.
void ModelSceneTest::tinyAndHugeModelsDrawWhole()
{
    QFETCH(float, metres);
    const QVector3D slabLow(-0.5f, -0.1f, -0.5f), slabHigh(0.5f, 0.0f, 0.5f);
    const QVector3D boxLow(-0.025f, 0.0f, 0.2f), boxHigh(0.025f, 0.05f, 0.25f);
    auto model = samples::of({samples::box(slabLow * metres, slabHigh * metres),
                              samples::box(boxLow * metres, boxHigh * metres)});
    ModelView view(QSize(640, 400));
    QVERIFY(view.show());
    QVERIFY(view.showModel(model));
    const QImage pick = view.grab(View::PickImage);
    for (int object = 0; object < 2; ++object) {
        const double share =
            shareOfOwnColour(pick, view.pose(), *model, object, object == 0 ? 1 : -1);
        QVERIFY2(share > 0.99, qPrintable(QString("object %1: %2").arg(object).arg(share)));
    }
    // The lit frame too: the box's front face over the slab's top.
    const QImage frame = view.grab();
    const ScreenProjection screen = view.pose().screen();
    const QPoint onBox = screen.project(QVector3D(0.0f, 0.025f, 0.25f) * metres).toPoint();
    const QPoint onSlab = screen.project(QVector3D(0.0f, 0.0f, 0.35f) * metres).toPoint();
    QVERIFY2(frame.pixel(onBox) != frame.pixel(onSlab),
             qPrintable(rgb(frame.pixel(onBox)) + " " + rgb(frame.pixel(onSlab))));
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

// The name and the triangles of the selected object over it: its own name,
// or the file's name and its number from 1, and the count.
void ModelSceneTest::labelsNameTheSelectedObject()
{
    ModelData::Mesh single = samples::card(QVector3D(3, 0, 0), QVector3D(4, 1, 0));
    single.indices.resize(3);
    auto model = samples::of({samples::box(QVector3D(0, 0, 0), QVector3D(1, 1, 1), "Crate"),
                              samples::box(QVector3D(1.5f, 0, 0), QVector3D(2.5f, 1, 1)), single});
    ModelView view(QSize(640, 480));
    QVERIFY(view.show());
    QVERIFY(view.showModel(model, "/some/folder/parts.glb"));
    Widget &widget = view.widget;
    QCOMPARE(widget.objectName(0), QStringLiteral("Crate"));
    QCOMPARE(widget.objectName(1), QStringLiteral("parts.glb #2"));
    QCOMPARE(widget.objectName(2), QStringLiteral("parts.glb #3"));
    QCOMPARE(widget.objectTriangles(0), 12);
    QCOMPARE(widget.objectTriangles(2), 1);
    const WidgetProbe probe{widget};
    const auto shown = [&] {
        return QStringList{probe.shapedLabels()[0]->text(), probe.shapedLabels()[1]->text()};
    };
    QCOMPARE(shown(), QStringList({"Crate", "12 triangles"}));
    widget.selectObjectAt(2);
    QCOMPARE(shown(), QStringList({"parts.glb #3", "1 triangle"}));
    widget.selectObjectAt(1);
    QCOMPARE(shown(), QStringList({"parts.glb #2", "12 triangles"}));

    // Over the object's top, at its middle: orange text where the lines hang,
    // 0.2 to 1.8 of the model's units above it, and none below it.
    const ModelPose pose = view.pose();
    const ScreenProjection screen = pose.screen();
    const float unit = pose.scale();
    const QImage frame = view.grab();
    const QImage over = screen.rectangle(QVector3D(2.0f - unit, 1.0f + 0.2f * unit, 0.5f),
                                         QVector3D(2.0f + unit, 1.0f + 1.8f * unit, 0.5f));
    QVERIFY2(orangeShare(frame, over) > 0.05,
             qPrintable(QString::number(orangeShare(frame, over))));
    const QImage under =
        screen.rectangle(QVector3D(1.5f, -0.5f * unit, 0.5f), QVector3D(2.5f, -1.5f * unit, 0.5f));
    QCOMPARE(orangeShare(frame, under), 0.0);
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

void ModelSceneTest::namesShowInEveryScript_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Greek") << QStringLiteral("Ωμέγα");
    QTest::newRow("Japanese") << QStringLiteral("日本語のテキスト");
    QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم");
    QTest::newRow("Hebrew") << QStringLiteral("שלום");
    QTest::newRow("Devanagari") << QStringLiteral("नमस्ते");
    QTest::newRow("Thai") << QStringLiteral("สวัสดี");
}

// A name in any script the installed fonts cover is drawn from them: no
// glyph of it is the placeholder, and it draws more than an empty name.
void ModelSceneTest::namesShowInEveryScript()
{
    QFETCH(QString, name);
    ModelView view(QSize(400, 300));
    QVERIFY(view.show());
    const auto frameNamed = [&](const QString &shown) {
        view.showModel(samples::of({samples::box(QVector3D(0, 0, 0), QVector3D(1, 1, 1), shown)}));
        return view.grab();
    };
    const QImage blank = frameNamed(QStringLiteral(" "));
    const QImage named = frameNamed(name);
    const ShapedLine &line = WidgetProbe{view.widget}.shapedLabels()[0]->line();
    QCOMPARE(line.text, name);
    QVERIFY(!line.glyphs.empty());
    for (const ShapedGlyph &glyph : line.glyphs)
        QVERIFY2(glyph.face, qPrintable(QStringLiteral("no font for the character at %1; the "
                                                       "test command installs the fonts")
                                            .arg(glyph.cluster)));
    QVERIFY(named != blank);
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

// No font has the character: it shows as one placeholder, the same as any
// other such character, never as nothing.
void ModelSceneTest::aCharacterNoFontHasShowsOnePlaceholder()
{
    ModelView view(QSize(400, 300));
    QVERIFY(view.show());
    const auto frameNamed = [&](const QString &shown) {
        view.showModel(samples::of({samples::box(QVector3D(0, 0, 0), QVector3D(1, 1, 1), shown)}));
        return view.grab();
    };
    // Private use characters of the last plane, which no font assigns.
    const QImage missing = frameNamed(QString::fromUcs4(U"\U0010FFFD", 1));
    const ShapedLine &line = WidgetProbe{view.widget}.shapedLabels()[0]->line();
    QCOMPARE(int(line.glyphs.size()), 1);
    QCOMPARE(line.glyphs.front().face, nullptr);
    QCOMPARE(missing, frameNamed(QString::fromUcs4(U"\U0010FFFC", 1)));
    QVERIFY(missing != frameNamed(QStringLiteral(" ")));
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

// A model shown and left again, after the camera and the selection moved:
// the frames and the pick image are a fresh window's.
void ModelSceneTest::builtInSceneComesBackAsAtStart()
{
    const QSize size(640, 400);
    QList<QImage> fresh;
    {
        ModelView view(size);
        QVERIFY(view.show());
        for (const View shown : {View::Frame, View::PickImage, View::Band})
            fresh << view.grab(shown);
    }
    ModelView view(size);
    QVERIFY(view.show());
    view.widget.selectObject(false);
    mouseDrag(&view.widget, Qt::MiddleButton, QPoint(300, 200), QPoint(350, 230));
    QVERIFY(view.showModel(samples::grid(3, 2, 2.0f)));
    view.widget.selectObjectAt(4);
    turnWheel(&view.widget, 240);
    view.widget.showBuiltInScene();
    QVERIFY(!view.widget.showsModel());
    QCOMPARE(view.widget.objectCount(), 2);
    QVERIFY(view.widget.isHouseSelected());
    QCOMPARE(view.widget.objectName(1), QStringLiteral("tree"));
    QList<QImage> back;
    for (const View shown : {View::Frame, View::PickImage, View::Band})
        back << view.grab(shown);
    for (int index = 0; index < fresh.size(); ++index)
        QVERIFY2(back[index] == fresh[index], qPrintable(QString("view %1").arg(index)));
    QVERIFY2(view.glErrors().isEmpty(), qPrintable(view.glErrors()));
}

void ModelSceneTest::unshowableModelsKeepWhatIsShown_data()
{
    QTest::addColumn<bool>("modelFirst");
    QTest::addColumn<std::shared_ptr<ModelData>>("model");
    QTest::addColumn<QString>("problem");

    const auto broken = [](const std::function<void(ModelData::Mesh &)> &breakIt) {
        auto model = cube();
        breakIt(model->meshes.front());
        return model;
    };
    const auto addRows = [&](const char *name, const std::shared_ptr<ModelData> &model,
                             const QString &problem) {
        for (const bool modelFirst : {false, true})
            QTest::addRow("%s, over %s", name, modelFirst ? "a model" : "the built-in scene")
                << modelFirst << model << problem;
    };
    addRows("no meshes", std::make_shared<ModelData>(), "the file holds no mesh");
    addRows("an index beyond the vertices",
            broken([](ModelData::Mesh &mesh) { mesh.indices[4] = 24; }),
            "object 1: a triangle refers to vertex 24 of 24");
    addRows("normals missing", broken([](ModelData::Mesh &mesh) { mesh.normals.pop_back(); }),
            "object 1: vertex arrays of different lengths");
    addRows("a partial triangle", broken([](ModelData::Mesh &mesh) { mesh.indices.pop_back(); }),
            "object 1: no whole triangles");
    addRows("a vertex 10^12 m away",
            broken([](ModelData::Mesh &mesh) { mesh.positions[7] = 1.0e12f; }),
            "object 1: a vertex beyond 1e+09 m");
    addRows("an infinite transform",
            broken([](ModelData::Mesh &mesh) { mesh.transform(0, 3) = qInf(); }),
            "object 1: a transform that is not finite");
    addRows("a material that is not there",
            broken([](ModelData::Mesh &mesh) { mesh.material = 2; }), "object 1: no material 2");
}

// One line names the file and the problem, and the window shows what it showed.
void ModelSceneTest::unshowableModelsKeepWhatIsShown()
{
    QFETCH(bool, modelFirst);
    QFETCH(std::shared_ptr<ModelData>, model);
    QFETCH(QString, problem);
    ModelView view(QSize(400, 300));
    QVERIFY(view.show());
    if (modelFirst)
        QVERIFY(view.showModel(samples::grid(3, 1, 2.0f)));
    const int objects = view.widget.objectCount();
    const QImage before = view.grab();
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Cannot show bad.obj: " + problem));
    view.widget.showModel(model, "bad.obj");
    QCOMPARE(view.widget.showsModel(), modelFirst);
    QCOMPARE(view.widget.objectCount(), objects);
    QCOMPARE(view.grab(), before);
}

// Shown before the window has a context, the model is built when the
// context comes, and built again on the context that replaces it.
void ModelSceneTest::modelShownBeforeTheWindowAndAfterANewContext()
{
    auto model = samples::grid(4, 3, 2.0f);
    model->meshes[5].name = QString(100000, QLatin1Char('x'));
    ModelView early(QSize(500, 400));
    early.widget.showModel(model, "early.glb");
    early.model = model;
    QVERIFY(early.widget.showsModel());
    QCOMPARE(early.widget.objectName(5), QString(48, QLatin1Char('x')) + "...");
    QVERIFY(early.show());
    const QImage pick = early.grab(View::PickImage);
    for (int object = 0; object < 12; ++object)
        QVERIFY2(mask::count(pixelsOf(pick, object)) > 100, qPrintable(QString::number(object)));

    QWidget window;
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    early.frames.clear();
    early.widget.setParent(&window);
    early.widget.setGeometry(0, 0, 500, 400);
    early.widget.show();
    QVERIFY(QTest::qWaitFor([&] { return early.frames.count() > 0; }, 10000));
    QCOMPARE(early.grab(View::PickImage), pick);
    QVERIFY2(early.glErrors().isEmpty(), qPrintable(early.glErrors()));
    early.widget.setParent(nullptr);
}

QTEST_MAIN(ModelSceneTest)
#include "tst_modelscene.moc"

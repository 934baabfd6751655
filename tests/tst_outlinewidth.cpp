// How wide the selected object's band comes out along its silhouette, with
// each outline method, at several distances, orientations and widths. The
// silhouette is read from the pick image, which draws the objects without
// any outline, and the test finds every pixel's exact distance to it itself.
// The screen-space band must reach the silhouette everywhere and be as wide
// as asked for, to half a pixel; the shell's figures are measured the same
// way, and the whole table is printed at the end.
#include "Colours.h"
#include "Input.h"
#include "SceneView.h"
#include "SilhouetteDistance.h"

#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(OutlineMethod)

namespace {

using View = PassViews::View;

// Taller than the default window, so that the house seen from near leaves
// room for the shell's band above and below it.
constexpr QSize windowSize{640, 480};

// How far from the silhouette the shell's band is measured, in logical
// pixels: beyond the widest it reaches at the nearest distance.
constexpr int shellReach = 40;

// Over black, the band's red channel is its coverage; a band pixel is at
// least half covered.
constexpr int bandRed = 128;

struct Distance
{
    const char *name;
    // Eighths of a degree of wheel from the start: 500 bring the camera one
    // unit nearer.
    int wheel;
    // A right-button drag that brings the house to the window's middle.
    QPoint pan;
};

const Distance distances[] = {
    {"7 (near)", 1500, QPoint(207, -62)},
    {"10 (start)", 0, QPoint(207, -42)},
    {"20 (far)", -5000, QPoint(207, -42)},
};

// Degrees about the vertical axis, then towards a view from above.
struct Orientation
{
    const char *name;
    float turn;
    float tilt;
};

const Orientation orientations[] = {
    {"start", 0.0f, 0.0f},
    {"turned 60°, from above", 60.0f, 40.0f},
    {"turned −150°", -150.0f, 0.0f},
};

bool isBand(QRgb pixel)
{
    return qRed(pixel) >= bandRed;
}

bool isLit(QRgb pixel)
{
    return !isBlack(pixel);
}

bool reachesTheEdge(const QRect &box, const QRect &window)
{
    return box.left() == window.left() || box.top() == window.top() ||
           box.right() == window.right() || box.bottom() == window.bottom();
}

bool touches(const QImage &silhouette, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (mask::isSet(silhouette, x + dx, y + dy))
                return true;
    return false;
}

float nearestOf(const QImage &mask, const SilhouetteDistance &distance)
{
    float nearest = SilhouetteDistance::infinity;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask::isSet(mask, x, y))
                nearest = qMin(nearest, distance.at(x, y));
    return nearest;
}

QString at(const QPoint &p)
{
    return QString("(%1, %2)").arg(p.x()).arg(p.y());
}

QString figure(double value)
{
    return std::isinf(value) ? QStringLiteral("∞") : QString::number(value, 'f', 2);
}

// Where the band ends, between a band pixel and its neighbour beyond: their
// mean distance less the half pixel from the silhouette's pixel centres to
// its edge.
struct Estimate
{
    double width;
    QPoint where;
};

// What one band shows against its silhouette, in device pixels.
struct Measurement
{
    // Pixels next to the silhouette that the band leaves out.
    int gaps = 0;
    QPoint firstGap;
    // Sorted by width.
    std::vector<Estimate> estimates;
    float farthestLit = 0.0f;
    QPoint farthestLitAt;
    int litInside = 0;

    double median() const { return estimates[estimates.size() / 2].width; }
};

void addEstimates(Measurement &result, const QImage &band, const QImage &silhouette,
                  const SilhouetteDistance &distance, const QPoint &p)
{
    for (const QPoint &step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const QPoint q = p + step;
        if (band.valid(q) && !isBand(band.pixel(q)) && !mask::isSet(silhouette, q.x(), q.y()))
            result.estimates.push_back(
                {(double(distance.at(p)) + double(distance.at(q))) / 2.0 - 0.5, p});
    }
}

Measurement measure(const QImage &band, const QImage &silhouette,
                    const SilhouetteDistance &distance)
{
    Measurement result;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            const QPoint p(x, y);
            const bool lit = isLit(band.pixel(p));
            if (mask::isSet(silhouette, x, y)) {
                result.litInside += lit;
            } else if (isBand(band.pixel(p))) {
                addEstimates(result, band, silhouette, distance, p);
            } else if (touches(silhouette, x, y) && result.gaps++ == 0) {
                result.firstGap = p;
            }
            if (lit && !mask::isSet(silhouette, x, y) && distance.at(p) > result.farthestLit) {
                result.farthestLit = distance.at(p);
                result.farthestLitAt = p;
            }
        }
    std::sort(result.estimates.begin(), result.estimates.end(),
              [](const Estimate &a, const Estimate &b) { return a.width < b.width; });
    return result;
}

// A line of the printed table.
struct Row
{
    QString method;
    QString width;
    QString object;
    QString distance;
    QString orientation;
    int gaps;
    double narrowest;
    double median;
    double widest;
};

} // namespace

class OutlineWidthTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bandFollowsTheSilhouette_data();
    void bandFollowsTheSilhouette();
    void bandHoldsBeyondTheWindowsEdge_data();
    void bandHoldsBeyondTheWindowsEdge();
    void cleanupTestCase();

private:
    void placeCamera(const Distance &distance, const Orientation &orientation);
    QImage shown(View view);

    std::unique_ptr<SceneView> scene;
    std::vector<Row> rows;
    QElapsedTimer clock;
};

void OutlineWidthTest::initTestCase()
{
    clock.start();
    scene = std::make_unique<SceneView>(windowSize);
    QVERIFY(scene->waitForFirstFrame());
}

// One window serves every row. Without captions the views hold nothing but
// their passes.
void OutlineWidthTest::init()
{
    scene->backToStart();
    scene->widget.setCaptionShown(false);
}

void OutlineWidthTest::placeCamera(const Distance &distance, const Orientation &orientation)
{
    turnWheel(&scene->widget, distance.wheel);
    scene->pan(distance.pan);
    // Sideways 180 degrees per window height, up and down 90 per window
    // width, in drags short enough to stay inside the window.
    const QSize size = scene->size();
    const QPointF drag(orientation.turn * size.height() / 180.0f,
                       orientation.tilt * size.width() / 90.0f);
    const qreal longestDrag = qMin(size.width(), size.height()) / 2 - 10;
    const int steps = qCeil(qMax(qAbs(drag.x()), qAbs(drag.y())) / longestDrag);
    for (int step = 0; step < steps; ++step)
        scene->turn((drag / steps).toPoint());
}

QImage OutlineWidthTest::shown(View view)
{
    scene->widget.showView(view);
    return scene->grab();
}

void OutlineWidthTest::bandFollowsTheSilhouette_data()
{
    QTest::addColumn<OutlineMethod>("method");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("house");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("orientation");
    const auto addRow = [](OutlineMethod method, int width, bool house, int distance,
                           int orientation) {
        const bool shell = method == OutlineMethod::Shell;
        QTest::addRow("%s %s%s, %s, %s", shell ? "shell" : "screen-space",
                      qPrintable(shell ? QString() : QString("%1 px ").arg(width)),
                      house ? "house" : "tree", distances[distance].name,
                      orientations[orientation].name)
            << method << width << house << distance << orientation;
    };
    for (const OutlineMethod method : {OutlineMethod::ScreenSpace, OutlineMethod::Shell})
        for (int distance = 0; distance < 3; ++distance)
            for (int orientation = 0; orientation < 3; ++orientation)
                addRow(method, 8, true, distance, orientation);
    for (const int width : {2, 32})
        addRow(OutlineMethod::ScreenSpace, width, true, 1, 0);
    for (const OutlineMethod method : {OutlineMethod::ScreenSpace, OutlineMethod::Shell}) {
        addRow(method, 8, false, 1, 0);
        addRow(method, 8, false, 2, 2);
    }
}

// The band against the silhouette of the pick image, pixel by pixel. With
// exact distances and half coverage at the width plus half a pixel, every
// band pixel lies nearer than that and every pixel beyond the band farther;
// neighbours differ by at most one pixel in distance, so each estimate falls
// strictly within half a pixel of the width.
void OutlineWidthTest::bandFollowsTheSilhouette()
{
    QFETCH(OutlineMethod, method);
    QFETCH(int, width);
    QFETCH(bool, house);
    QFETCH(int, distance);
    QFETCH(int, orientation);
    OutlineStyle style;
    style.method = method;
    style.width = width;
    scene->widget.setOutlineStyle(style);
    if (!house)
        scene->widget.selectObject(false);
    placeCamera(distances[distance], orientations[orientation]);

    const bool shell = method == OutlineMethod::Shell;
    const qreal ratio = scene->widget.devicePixelRatioF();
    const float deviceWidth = float(width * ratio);
    // How far distances are measured: the band, its pixel of soft edge and
    // the pixels just beyond.
    const int reach = qCeil((shell ? shellReach : width) * ratio) + 3;
    const QImage pick = shown(View::PickImage);
    const QImage silhouette = mask::of(pick, house ? isPureRed : isPureGreen);
    const SilhouetteDistance toSilhouette(silhouette, reach);

    // The other object neither hides nor touches the silhouette.
    QVERIFY2(mask::count(silhouette) > 1000, qPrintable(QString::number(mask::count(silhouette))));
    const float nearestOther =
        nearestOf(mask::of(pick, house ? isPureGreen : isPureRed), toSilhouette);
    QVERIFY2(nearestOther > deviceWidth + 2.0f, qPrintable(figure(double(nearestOther))));

    // The silhouette and the band end inside the window: a band cut off by
    // the window's edge would light its outermost pixels.
    const QImage bandImage = shown(View::Band);
    const QRect lit = boundingBox(mask::united(silhouette, mask::of(bandImage, isLit)));
    QVERIFY2(!reachesTheEdge(lit, bandImage.rect()),
             qPrintable(at(lit.topLeft()) + " " + at(lit.bottomRight())));
    const Measurement band = measure(bandImage, silhouette, toSilhouette);
    QVERIFY(!band.estimates.empty());
    rows.push_back({shell ? "stencil shell" : "screen-space",
                    shell ? QString("–") : QString("%1 (%2)").arg(width).arg(double(deviceWidth)),
                    house ? "house" : "tree", distances[distance].name,
                    orientations[orientation].name, band.gaps, band.estimates.front().width,
                    band.median(), band.estimates.back().width});
    // The stencil keeps either band off the silhouette that the pick image shows.
    QVERIFY2(band.litInside == 0, qPrintable(QString::number(band.litInside)));
    if (shell)
        return;

    QVERIFY2(band.gaps == 0,
             qPrintable(QString("%1 gaps, the first at %2").arg(band.gaps).arg(at(band.firstGap))));
    const Estimate &narrowest = band.estimates.front();
    QVERIFY2(narrowest.width > deviceWidth - 0.5,
             qPrintable(QString("%1 at %2").arg(figure(narrowest.width), at(narrowest.where))));
    const Estimate &widest = band.estimates.back();
    QVERIFY2(widest.width < deviceWidth + 0.5,
             qPrintable(QString("%1 at %2").arg(figure(widest.width), at(widest.where))));
    // Coverage ends at the width plus one pixel.
    QVERIFY2(
        band.farthestLit < deviceWidth + 1.0f,
        qPrintable(
            QString("%1 at %2").arg(figure(double(band.farthestLit)), at(band.farthestLitAt))));
}

void OutlineWidthTest::bandHoldsBeyondTheWindowsEdge_data()
{
    QTest::addColumn<bool>("whollyOut");
    QTest::newRow("the house across the left edge") << false;
    QTest::newRow("the house just beyond the left edge") << true;
}

// A silhouette cut by the window's edge, or wholly beyond it within the
// band's width, keeps the band it has in the open: inside the window, every
// pixel well within the width of the whole silhouette is lit, and none well
// beyond. The whole silhouette comes from the tests' own camera, projected
// onto a canvas that reaches past the window on every side.
void OutlineWidthTest::bandHoldsBeyondTheWindowsEdge()
{
    QFETCH(bool, whollyOut);
    constexpr int width = 16;
    OutlineStyle style;
    style.method = OutlineMethod::ScreenSpace;
    style.width = width;
    scene->widget.setOutlineStyle(style);

    const qreal ratio = scene->widget.devicePixelRatioF();
    const float deviceWidth = float(width * ratio);
    const int margin = qCeil(deviceWidth) + 4;
    const QSize device = scene->size() * ratio;
    const QSize canvas = device + QSize(2 * margin, 2 * margin);
    static const MeshArrays houseMesh = SceneView::model("House.dae");
    const auto silhouetteAfter = [&](const CameraPose &pose) {
        QMatrix4x4 widening;
        widening.scale(float(device.width()) / float(canvas.width()),
                       float(device.height()) / float(canvas.height()));
        const ScreenProjection wide{widening * pose.screen(scene->size()).projView, canvas};
        return wide.silhouette(houseMesh, SceneView::housePosition);
    };
    // Panned left until the house crosses the edge, or until it has just
    // left the window, by less than half the band's width.
    QPoint drag;
    QImage silhouette;
    for (drag = QPoint(-10, 0); drag.x() > -2000; drag -= QPoint(10, 0)) {
        CameraPose pose = scene->pose;
        pose.pan(drag);
        silhouette = silhouetteAfter(pose);
        const QRect box = boundingBox(silhouette);
        const bool done = whollyOut ? box.right() < margin : box.left() < margin - 4;
        if (done)
            break;
    }
    const QRect box = boundingBox(silhouette);
    QVERIFY2(whollyOut ? box.right() > margin - deviceWidth / 2 : box.right() > margin + 40,
             qPrintable(at(box.topLeft()) + " " + at(box.bottomRight())));
    scene->pan(drag);

    const SilhouetteDistance toSilhouette(silhouette, qCeil(deviceWidth) + 4);
    const QImage band = shown(View::Band);
    QCOMPARE(band.size(), device);
    int shouldBeLit = 0, unlit = 0, litBeyond = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            const QPoint onCanvas(x + margin, y + margin);
            if (mask::isSet(silhouette, onCanvas.x(), onCanvas.y()))
                continue;
            const float distance = toSilhouette.at(onCanvas);
            const bool lit = isLit(band.pixel(x, y));
            if (distance <= deviceWidth - 1.5f) {
                ++shouldBeLit;
                unlit += !lit;
            } else if (distance > deviceWidth + 2.0f) {
                litBeyond += lit;
            }
        }
    const QString counts = QStringLiteral("%1 of %2 band pixels unlit, %3 lit beyond the band")
                               .arg(unlit)
                               .arg(shouldBeLit)
                               .arg(litBeyond);
    QVERIFY2(shouldBeLit > 100 * ratio, qPrintable(counts));
    QVERIFY2(unlit <= shouldBeLit / 100 && litBeyond == 0, qPrintable(counts));
}

// The rows measured, as a Markdown table.
void OutlineWidthTest::cleanupTestCase()
{
    const qreal ratio = scene->widget.devicePixelRatioF();
    scene.reset();
    QStringList table;
    table << QString("Pixel ratio %1; width in logical (device) pixels, spread in device "
                     "pixels; %2 s.")
                 .arg(ratio)
                 .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
          << ""
          << "| method | width | object | distance | orientation | gaps | spread min | median "
             "| max |"
          << "| --- | --- | --- | --- | --- | ---: | ---: | ---: | ---: |";
    for (const Row &row : rows)
        table << QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                     .arg(row.method, row.width, row.object, row.distance, row.orientation)
                     .arg(row.gaps)
                     .arg(figure(row.narrowest), figure(row.median), figure(row.widest));
    qInfo().noquote() << table.join('\n');
}

QTEST_MAIN(OutlineWidthTest)
#include "tst_outlinewidth.moc"

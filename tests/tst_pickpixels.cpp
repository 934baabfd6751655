// A click picks what the device pixel under the pointer shows, also where a
// logical pixel spans a fractional number of device pixels (the ratio comes
// from QT_SCALE_FACTOR, set per run). Along rows and columns that cross the
// house's and the tree's silhouettes, each device pixel near an edge is
// clicked as the window system delivers it, and the selection is compared
// with the pick view's colour at that pixel.
#include "Colours.h"
#include "SceneView.h"

#include <QtTest>

namespace {

// A press and release of the left button at a position of the window
// system's device pixel grid: it reaches Qt divided by the pixel ratio.
void clickDevicePixel(QWidget *widget, const QPoint &pixel, qreal ratio)
{
    const QPointF at(pixel.x() / ratio, pixel.y() / ratio);
    const QPointF global = widget->mapToGlobal(QPoint()) + at;
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

enum class Picked
{
    Nothing,
    House,
    Tree
};

Picked pickedAt(const QImage &pickImage, const QPoint &pixel)
{
    const QRgb colour = pickImage.pixel(pixel);
    if (isPureRed(colour))
        return Picked::House;
    if (isPureGreen(colour))
        return Picked::Tree;
    return Picked::Nothing;
}

// The pixels of a line across the image, a row or a column.
struct Line
{
    QPoint start;
    QPoint step;
    int length;
};

// The pixels of `line` within two of a change of pick colour along it.
QVector<QPoint> pixelsNearEdges(const QImage &pickImage, const Line &line)
{
    QVector<int> near;
    const auto at = [&](int i) { return line.start + i * line.step; };
    for (int i = 1; i < line.length; ++i) {
        if (pickImage.pixel(at(i)) == pickImage.pixel(at(i - 1)))
            continue;
        for (int j = qMax(0, i - 2); j <= qMin(line.length - 1, i + 1); ++j)
            if (near.isEmpty() || near.last() < j)
                near << j;
    }
    QVector<QPoint> pixels;
    for (const int i : near)
        pixels << at(i);
    return pixels;
}

// Rows and columns through each object's silhouette at eight evenly spaced
// places of its height and of its width: they cross its edges and, some of
// them, the other object's, at every phase of the device pixel grid against
// the logical one.
QVector<Line> linesAcross(const QImage &pickImage)
{
    QVector<Line> lines;
    for (bool (*isObject)(QRgb) : {isPureRed, isPureGreen}) {
        QRect bounds;
        for (int y = 0; y < pickImage.height(); ++y)
            for (int x = 0; x < pickImage.width(); ++x)
                if (isObject(pickImage.pixel(x, y)))
                    bounds |= QRect(x, y, 1, 1);
        for (int k = 1; k <= 8; ++k) {
            lines << Line{QPoint(0, bounds.top() + k * bounds.height() / 9), QPoint(1, 0),
                          pickImage.width()};
            lines << Line{QPoint(bounds.left() + k * bounds.width() / 9, 0), QPoint(0, 1),
                          pickImage.height()};
        }
    }
    return lines;
}

} // namespace

class PickPixelsTest : public QObject
{
    Q_OBJECT

private slots:
    void clicksPickWhatThePickViewShows();
};

void PickPixelsTest::clicksPickWhatThePickViewShows()
{
    // Each click costs a frame, and the pixels near the edges are about as
    // many in a small window as in a large one.
    SceneView view(QSize(320, 200));
    QVERIFY(view.waitForFirstFrame());
    const qreal ratio = view.widget.devicePixelRatioF();
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!scale.isEmpty())
        QCOMPARE(ratio, scale.toDouble());

    view.widget.setCaptionShown(false);
    view.widget.showView(PassViews::View::PickImage);
    const QImage pickImage = view.grab();
    QCOMPARE(pickImage.size(), view.widget.size() * ratio);
    const QVector<Line> lines = linesAcross(pickImage);

    QStringList disagreements;
    int clicks = 0;
    for (const Line &line : lines)
        for (const QPoint &pixel : pixelsNearEdges(pickImage, line)) {
            const bool houseBefore = view.probe().houseSelected();
            clickDevicePixel(&view.widget, pixel, ratio);
            QVERIFY(QTest::qWaitFor([&] { return !view.probe().clickPending(); }, 10000));
            ++clicks;
            const Picked expected = pickedAt(pickImage, pixel);
            const bool houseExpected =
                expected == Picked::Nothing ? houseBefore : expected == Picked::House;
            if (view.probe().houseSelected() != houseExpected)
                disagreements << QStringLiteral("(%1, %2)").arg(pixel.x()).arg(pixel.y());
        }
    QVERIFY2(clicks > 200, qPrintable(QString::number(clicks)));
    QVERIFY2(disagreements.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 clicks picked otherwise than the pick view "
                                       "shows, at device pixels %3")
                            .arg(disagreements.size())
                            .arg(clicks)
                            .arg(disagreements.join(", "))));
}

QTEST_MAIN(PickPixelsTest)
#include "tst_pickpixels.moc"

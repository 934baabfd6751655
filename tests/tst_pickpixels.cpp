// A click picks what the device pixel under the pointer shows, also where a
// logical pixel spans a fractional number of device pixels (the ratio comes
// from QT_SCALE_FACTOR, set per run). Along rows and columns that cross the
// house's and the tree's silhouettes, each device pixel near an edge is
// clicked through the X server, as a person clicks, and the selection is
// compared with the pick view's colour at that pixel.
#include "Colours.h"
#include "SceneView.h"

#include <QtTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Left clicks at pixels of the X server's grid, which are the window's
// device pixels, sent through the XTEST extension as a pointing device
// sends them; each is done once the window has read its release.
class XClicks : public QObject
{
public:
    explicit XClicks(QWidget &widget)
        : display(XOpenDisplay(nullptr)), window(Window(widget.winId()))
    {
        widget.installEventFilter(this);
    }
    ~XClicks() override
    {
        if (display)
            XCloseDisplay(display);
    }

    bool click(const QPoint &pixel)
    {
        if (!display)
            return false;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), pixel.x(), pixel.y(), &x,
                              &y, &child);
        const int before = releases;
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        XTestFakeButtonEvent(display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display, Button1, False, CurrentTime);
        XFlush(display);
        return QTest::qWaitFor([&] { return releases > before; }, 10000);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }

private:
    Display *const display;
    const Window window;
    int releases = 0;
};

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

    XClicks xClicks(view.widget);
    QStringList disagreements;
    int clicks = 0;
    for (const Line &line : lines)
        for (const QPoint &pixel : pixelsNearEdges(pickImage, line)) {
            const bool houseBefore = view.probe().houseSelected();
            QVERIFY(xClicks.click(pixel));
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

// Picking when the window's device pixel ratio changes without a resize of
// its logical size: the window moves to a monitor of another scale, as on a
// laptop beside an ordinary monitor. The test runs on its own X server with
// three monitors side by side, at scale 1, 2 and 1.5.
#include "DummyXServer.h"
#include "Masks.h"
#include "SceneView.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// The scale of each monitor, from the left.
const qreal monitorScales[] = {1.0, 2.0, 1.5};

QScreen *monitor(int index)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == DummyXServer::monitorName(index))
            return screen;
    return nullptr;
}

} // namespace

class PixelRatioTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clicksPickRightAfterTheMove_data();
    void clicksPickRightAfterTheMove();

private:
    // A point 20 pixels into the monitor from its top left corner.
    static QPoint placeOn(int index);
    // Moves the window onto the monitor and waits until Qt has taken its scale.
    static bool moveTo(SceneView &view, int index);

    MeshArrays houseMesh;
    MeshArrays treeMesh;
};

void PixelRatioTest::initTestCase()
{
    for (int index = 0; index < int(std::size(monitorScales)); ++index) {
        QScreen *screen = monitor(index);
        QVERIFY2(screen, qPrintable("no screen " + DummyXServer::monitorName(index)));
        QCOMPARE(screen->devicePixelRatio(), monitorScales[index]);
    }
    houseMesh = SceneView::model("House.dae");
    treeMesh = SceneView::model("Tree.dae");
    QVERIFY(houseMesh.vertexCount > 0 && treeMesh.vertexCount > 0);
}

QPoint PixelRatioTest::placeOn(int index)
{
    return monitor(index)->geometry().topLeft() + QPoint(20, 20);
}

bool PixelRatioTest::moveTo(SceneView &view, int index)
{
    QScreen *screen = monitor(index);
    const QPoint place = placeOn(index);
    view.widget.move(place);
    return QTest::qWaitFor(
        [&] {
            return view.widget.pos() == place && view.widget.windowHandle()->screen() == screen &&
                   view.widget.devicePixelRatioF() == monitorScales[index];
        },
        20000);
}

void PixelRatioTest::clicksPickRightAfterTheMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("1 to 2") << 0 << 1;
    QTest::newRow("2 to 1") << 1 << 0;
    QTest::newRow("1 to 1.5") << 0 << 2;
}

void PixelRatioTest::clicksPickRightAfterTheMove()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // Within the smallest monitor's logical size, 512 × 512, and as high as
    // the other picking tests' window, so that the band is as wide.
    SceneView view(QSize(480, 400), Widget::requestedFormat(), placeOn(from));
    QVERIFY(view.waitForFirstFrame());
    QCOMPARE(view.widget.devicePixelRatioF(), monitorScales[from]);
    // The screen-space outline's textures are made at the first monitor's scale.
    QTest::keyClick(&view.widget, Qt::Key_O);
    view.grab();
    QTest::keyClick(&view.widget, Qt::Key_O);
    QVERIFY2(moveTo(view, to), "the window did not settle on the other monitor");
    QCOMPARE(view.size(), QSize(480, 400));

    QVERIFY(view.click(view.pointOn("tree")));
    QVERIFY(view.probe().treeSelected());
    const QImage house = view.silhouette(houseMesh, SceneView::housePosition);
    const QImage tree = view.silhouette(treeMesh, SceneView::treePosition);
    const QImage frame = view.grab();
    QCOMPARE(frame.size(), view.size() * monitorScales[to]);
    const double treeBand = orangeShare(frame, mask::without(mask::ring(tree, 2, 3), house));
    QVERIFY2(treeBand > 0.9, qPrintable(QString::number(treeBand)));

    QVERIFY(view.click(view.pointOn("ground")));
    QVERIFY(view.probe().treeSelected());
    QCOMPARE(view.grab(), frame);

    // Its textures follow the new device size: the band's width stays 8
    // logical pixels. The rings grow square, so the near one
    // stays within 8 pixels along the diagonals too.
    QTest::keyClick(&view.widget, Qt::Key_O);
    const QImage screenSpace = view.grab();
    const QImage clear = mask::dilated(house, 14);
    const double near = orangeShare(screenSpace, mask::without(mask::ring(tree, 2, 5), clear));
    const double beyond = orangeShare(screenSpace, mask::without(mask::ring(tree, 10, 12), clear));
    QVERIFY2(near > 0.9 && beyond < 0.1, qPrintable(QString("%1 %2").arg(near).arg(beyond)));
    QTest::keyClick(&view.widget, Qt::Key_O);

    QVERIFY(view.click(view.pointOn("house")));
    QVERIFY(view.probe().houseSelected());
}

// Qt reads the screens' scales when the application starts, so the X server
// and the settings come before it.
int main(int argc, char **argv)
{
    DummyXServer server(int(std::size(monitorScales)));
    if (!server.isRunning()) {
        qCritical().noquote() << server.error();
        return 1;
    }
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QStringList scales;
    for (int index = 0; index < int(std::size(monitorScales)); ++index)
        scales << DummyXServer::monitorName(index) + '=' + QString::number(monitorScales[index]);
    qputenv("QT_SCREEN_SCALE_FACTORS", scales.join(';').toLatin1());
    QApplication application(argc, argv);
    PixelRatioTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pixelratio.moc"

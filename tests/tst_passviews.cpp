// The views that keys 2 to 6 show: each is checked against what its pass must
// leave behind, against the other views of the same frame, and against the
// objects' silhouettes projected by the tests' own camera. Every test runs
// with the camera moved away from the start and the tree selected.
#include "Colours.h"
#include "GlSession.h"
#include "SceneView.h"
#include "SilhouetteDistance.h"

#include <QPainter>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(PassViews::View)

namespace {

using View = PassViews::View;

bool isGrey(QRgb pixel)
{
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

Qt::Key keyOf(View view)
{
    return static_cast<Qt::Key>(Qt::Key_0 + static_cast<int>(view));
}

// One row per view, the frame's only where asked for.
void addViewRows(bool withFrame)
{
    QTest::addColumn<View>("view");
    if (withFrame)
        QTest::newRow("frame") << View::Frame;
    QTest::newRow("stencil") << View::Stencil;
    QTest::newRow("shell") << View::Outline;
    QTest::newRow("band") << View::Band;
    QTest::newRow("pick image") << View::PickImage;
    QTest::newRow("distance field") << View::DistanceField;
}

// The view rows for both outline methods; the screen-space ones turned on with O.
void addViewRowsForBothMethods(bool withFrame)
{
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("screenSpace");
    const QVector<QPair<const char *, View>> views = {
        {"frame", View::Frame},          {"stencil", View::Stencil},
        {"shell", View::Outline},        {"band", View::Band},
        {"pick image", View::PickImage}, {"distance field", View::DistanceField}};
    for (const bool screenSpace : {false, true})
        for (const auto &[name, view] : views)
            if (withFrame || view != View::Frame)
                QTest::addRow("%s%s", name, screenSpace ? ", screen-space outline" : "")
                    << view << screenSpace;
}

QString at(int x, int y)
{
    return QString("(%1, %2)").arg(x).arg(y);
}

} // namespace

class PassViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void stencilViewMarksTheTreesSilhouette_data();
    void stencilViewMarksTheTreesSilhouette();
    void shellViewCoversTheWholeSilhouette();
    void bandViewIsTheShellOutsideTheStencil();
    void pickViewHoldsOnlyPickColours();
    void fieldViewRisesTowardsTheGlyphsCentres();
    void screenSpaceMaskIsTheStencilView_data();
    void screenSpaceMaskIsTheStencilView();
    void distanceViewGreysTheDistanceToTheMask_data();
    void distanceViewGreysTheDistanceToTheMask();
    void frameIsTheSameAfterEachView_data();
    void frameIsTheSameAfterEachView();
    void captionNamesViews2To6_data();
    void captionNamesViews2To6();
    void clicksPickInEveryView_data();
    void clicksPickInEveryView();
    void otherKeysLeaveTheView_data();
    void otherKeysLeaveTheView();
    void splitShowsEachMethodOnHalfTheSelectedObject_data();
    void splitShowsEachMethodOnHalfTheSelectedObject();
    void everyViewRaisesNoGlError();

private:
    // Shows the view with its key and renders it. The caption's corner is
    // painted black, so that only the pass itself is left.
    QImage shown(View view);
    QImage shownWithCaption(View view);
    // A logical point in the device pixels of a grab.
    QPoint device(const QPoint &logical) const;
    QImage silhouette(const QString &model, const QVector3D &position) const;

    std::unique_ptr<SceneView> scene;
};

// One window serves every row, brought back to the same start before each.
void PassViewsTest::init()
{
    if (scene) {
        scene->backToStart();
    } else {
        scene = std::make_unique<SceneView>();
        QVERIFY(scene->waitForFirstFrame());
    }
    scene->turn(QPoint(-60, 25));
    scene->pan(QPoint(30, -20));
    QVERIFY(scene->click(scene->pointOn("tree")));
    QVERIFY(scene->probe().treeSelected());
}

QImage PassViewsTest::shownWithCaption(View view)
{
    QTest::keyClick(&scene->widget, keyOf(view));
    return scene->grab();
}

QImage PassViewsTest::shown(View view)
{
    QImage image = shownWithCaption(view);
    // The grab keeps the window's pixel ratio, so the painter takes logical pixels.
    QPainter painter(&image);
    painter.fillRect(
        PassViews::captionArea(view, scene->widget.rect(), scene->widget.outlineStyle()),
        Qt::black);
    return image;
}

QPoint PassViewsTest::device(const QPoint &logical) const
{
    const qreal ratio = scene->widget.devicePixelRatioF();
    return QPoint(int((logical.x() + 0.5) * ratio), int((logical.y() + 0.5) * ratio));
}

QImage PassViewsTest::silhouette(const QString &model, const QVector3D &position) const
{
    return scene->silhouette(SceneView::model(model), position);
}

void PassViewsTest::stencilViewMarksTheTreesSilhouette_data()
{
    QTest::addColumn<QPoint>("turn");
    QTest::addColumn<int>("leastHidden");
    QTest::newRow("in the open") << QPoint(0, 0) << 0;
    QTest::newRow("behind the house") << QPoint(220, 0) << 100;
}

// One value per pixel, and exactly the tree's pixels of the pick image, which
// is drawn alone into a single-sampled framebuffer: where the house hides
// the tree the stencil still holds 1, so only there may the two differ.
void PassViewsTest::stencilViewMarksTheTreesSilhouette()
{
    QFETCH(QPoint, turn);
    QFETCH(int, leastHidden);
    if (!turn.isNull())
        scene->turn(turn);
    const QImage stencil = shown(View::Stencil);
    const QImage pick = shown(View::PickImage);
    int marked = 0;
    int hidden = 0;
    for (int y = 0; y < stencil.height(); ++y)
        for (int x = 0; x < stencil.width(); ++x) {
            const QRgb value = stencil.pixel(x, y);
            QVERIFY2(isBlack(value) || isWhite(value), qPrintable(at(x, y)));
            if (isPureGreen(pick.pixel(x, y)))
                QVERIFY2(isWhite(value), qPrintable(at(x, y)));
            else if (isWhite(value))
                QVERIFY2(isPureRed(pick.pixel(x, y)), qPrintable(at(x, y)));
            marked += isWhite(value);
            hidden += isWhite(value) && isPureRed(pick.pixel(x, y));
        }
    QVERIFY2(hidden >= leastHidden, qPrintable(QString::number(hidden)));

    const QImage tree = silhouette("Tree.dae", SceneView::treePosition);
    QVERIFY(colourShare(stencil, tree, isWhite) > 0.97);
    const qreal ratio = scene->widget.devicePixelRatioF();
    const int expected = mask::count(tree);
    QVERIFY2(qAbs(marked / (ratio * ratio) - expected) < expected / 20,
             qPrintable(QString("%1 %2").arg(marked).arg(expected)));
    QVERIFY(isBlack(stencil.pixel(device(scene->pointOn("house")))));
}

// The shell encloses the tree, so drawn with no stencil test it covers every
// pixel the tree marks, in flat orange on black.
void PassViewsTest::shellViewCoversTheWholeSilhouette()
{
    const QImage stencil = shown(View::Stencil);
    const QImage shell = shown(View::Outline);
    int outside = 0;
    for (int y = 0; y < shell.height(); ++y)
        for (int x = 0; x < shell.width(); ++x) {
            const QRgb value = shell.pixel(x, y);
            QVERIFY2(isBlack(value) || isSolidOrange(value), qPrintable(at(x, y)));
            if (isWhite(stencil.pixel(x, y)))
                QVERIFY2(isSolidOrange(value), qPrintable(at(x, y)));
            else
                outside += isSolidOrange(value);
        }
    QVERIFY2(outside > 500, qPrintable(QString::number(outside)));
}

void PassViewsTest::bandViewIsTheShellOutsideTheStencil()
{
    const QImage stencil = shown(View::Stencil);
    const QImage shell = shown(View::Outline);
    const QImage band = shown(View::Band);
    int hidden = 0;
    int kept = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            const bool inShell = !isBlack(shell.pixel(x, y));
            const bool marked = isWhite(stencil.pixel(x, y));
            QVERIFY2(band.pixel(x, y) == (inShell && !marked ? shell.pixel(x, y) : qRgb(0, 0, 0)),
                     qPrintable(at(x, y)));
            hidden += inShell && marked;
            kept += inShell && !marked;
        }
    // Both sides of the test occur: the mask hides most of the shell.
    QVERIFY2(hidden > kept && kept > 500, qPrintable(QString("%1 %2").arg(hidden).arg(kept)));
}

void PassViewsTest::pickViewHoldsOnlyPickColours()
{
    const QImage pick = shown(View::PickImage);
    for (int y = 0; y < pick.height(); ++y)
        for (int x = 0; x < pick.width(); ++x) {
            const QRgb value = pick.pixel(x, y);
            QVERIFY2(isBlack(value) || isPureRed(value) || isPureGreen(value),
                     qPrintable(at(x, y)));
        }
    QVERIFY(isPureRed(pick.pixel(device(scene->pointOn("house")))));
    QVERIFY(isPureGreen(pick.pixel(device(scene->pointOn("tree")))));
    QVERIFY(isBlack(pick.pixel(device(scene->pointOn("background")))));
    QVERIFY(colourShare(pick, silhouette("House.dae", SceneView::housePosition), isPureRed) > 0.9);
}

// Where the field view differs from the frame lie the labels' glyph quads,
// drawn whole in grey. The frame's coverage tells apart the glyphs' ink
// from the rest of each quad. Solid orange there means a coverage above a
// half, which the font shader draws from a field above 0.45; the grey is
// brighter in the strokes' middle, and darker outside the ink. Where quads
// overlap, the brighter field shows, so no quad darkens its neighbour's ink.
void PassViewsTest::fieldViewRisesTowardsTheGlyphsCentres()
{
    const QImage frame = shown(View::Frame);
    const QImage field = shown(View::DistanceField);
    QImage quads(frame.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            quads.scanLine(y)[x] = frame.pixel(x, y) != field.pixel(x, y) ? 255 : 0;
    // Quad edges are multisampled with what lies behind them.
    const QImage inside = mask::eroded(quads, 1);
    const QImage ink = mask::intersection(inside, mask::of(frame, isSolidOrange));
    // The strokes are a few pixels wide.
    const QImage deepInk = mask::eroded(ink, 1);
    const QImage inkEdge = mask::without(ink, deepInk);
    const QImage noInk = mask::without(inside, mask::dilated(mask::of(frame, isOrange), 2));

    const auto meanGrey = [&field](const QImage &area) {
        double sum = 0.0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (mask::isSet(area, x, y))
                    sum += qRed(field.pixel(x, y));
        return sum / qMax(1, mask::count(area));
    };
    QVERIFY2(mask::count(deepInk) > 100, qPrintable(QString::number(mask::count(deepInk))));
    QVERIFY2(mask::count(noInk) > 1000, qPrintable(QString::number(mask::count(noInk))));
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x) {
            if (!mask::isSet(inside, x, y))
                continue;
            QVERIFY2(isGrey(field.pixel(x, y)), qPrintable(at(x, y)));
            if (mask::isSet(ink, x, y))
                QVERIFY2(qRed(field.pixel(x, y)) >= 115, qPrintable(at(x, y)));
        }
    const double deep = meanGrey(deepInk);
    const double edge = meanGrey(inkEdge);
    const double outside = meanGrey(noInk);
    QVERIFY2(deep > edge + 10 && edge > outside + 30,
             qPrintable(QString("%1 %2 %3").arg(deep).arg(edge).arg(outside)));
}

void PassViewsTest::screenSpaceMaskIsTheStencilView_data()
{
    stencilViewMarksTheTreesSilhouette_data();
}

// Both hold the selected object's whole silhouette, one value per pixel,
// hidden parts included; the stencil view is checked against the pick image.
void PassViewsTest::screenSpaceMaskIsTheStencilView()
{
    QFETCH(QPoint, turn);
    if (!turn.isNull())
        scene->turn(turn);
    const QImage stencil = shown(View::Stencil);
    QTest::keyClick(&scene->widget, Qt::Key_O);
    QCOMPARE(shown(View::Stencil), stencil);
}

// Widths about powers of two: k rounds of the flood, steps of 2^(k-1) down
// to 1, reach 2^k - 1 pixels, which must cover the band and its soft edge.
void PassViewsTest::distanceViewGreysTheDistanceToTheMask_data()
{
    QTest::addColumn<int>("width");
    for (const int width : {1, 3, 7, 8, 15})
        QTest::addRow("%d px", width) << width;
}

// Black on the silhouette, then brighter in proportion to the distance up to
// white a pixel beyond the band's width, which is in device pixels.
void PassViewsTest::distanceViewGreysTheDistanceToTheMask()
{
    QFETCH(int, width);
    QTest::keyClick(&scene->widget, Qt::Key_O);
    OutlineStyle style = scene->widget.outlineStyle();
    style.width = width;
    scene->widget.setOutlineStyle(style);
    const QImage mask = shown(View::Stencil).convertToFormat(QImage::Format_Grayscale8);
    const QImage distance = shown(View::Outline);
    const float white = width * float(scene->widget.devicePixelRatioF()) + 1.0f;
    const SilhouetteDistance expected(mask, qCeil(white));
    const QRect caption =
        PassViews::captionArea(View::Outline, scene->widget.rect(), scene->widget.outlineStyle());
    const qreal ratio = scene->widget.devicePixelRatioF();
    int between = 0;
    for (int y = 0; y < distance.height(); ++y)
        for (int x = 0; x < distance.width(); ++x) {
            if (caption.contains(QPoint(int(x / ratio), int(y / ratio))))
                continue;
            const QRgb value = distance.pixel(x, y);
            const float grey = 255.0f * qMin(expected.at(x, y), white) / white;
            QVERIFY2(isGrey(value) && qAbs(qRed(value) - grey) <= 1.0f,
                     qPrintable(at(x, y) + QString(": %1, not %2").arg(qRed(value)).arg(grey)));
            between += qRed(value) > 0 && qRed(value) < 255;
        }
    QVERIFY2(between > 100 * width, qPrintable(QString::number(between)));
}

void PassViewsTest::frameIsTheSameAfterEachView_data()
{
    addViewRowsForBothMethods(false);
}

// Without the caption, whose painter sets the frame's state again anyway,
// whatever GL state a view leaves behind would reach the next frame.
void PassViewsTest::frameIsTheSameAfterEachView()
{
    QFETCH(View, view);
    QFETCH(bool, screenSpace);
    scene->widget.setCaptionShown(false);
    const QImage before = shown(View::Frame);
    if (screenSpace)
        QTest::keyClick(&scene->widget, Qt::Key_O);
    shown(view);
    if (screenSpace)
        QTest::keyClick(&scene->widget, Qt::Key_O);
    QCOMPARE(shown(View::Frame), before);
}

void PassViewsTest::captionNamesViews2To6_data()
{
    addViewRowsForBothMethods(true);
}

// The caption changes the picture in its corner and nowhere else; the frame
// has none unless the screen-space outline is on.
void PassViewsTest::captionNamesViews2To6()
{
    QFETCH(View, view);
    QFETCH(bool, screenSpace);
    if (screenSpace)
        QTest::keyClick(&scene->widget, Qt::Key_O);
    const QImage captioned = shownWithCaption(view);
    scene->widget.setCaptionShown(false);
    const QImage plain = shownWithCaption(view);
    const qreal ratio = scene->widget.devicePixelRatioF();
    const QRect caption =
        PassViews::captionArea(view, scene->widget.rect(), scene->widget.outlineStyle());
    const QRect corner(
        QPoint(int(caption.left() * ratio), int(caption.top() * ratio)),
        QPoint(int((caption.right() + 1) * ratio) - 1, int((caption.bottom() + 1) * ratio) - 1));
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (captioned.pixel(x, y) != plain.pixel(x, y)) {
                QVERIFY2(corner.contains(x, y), qPrintable(at(x, y)));
                ++changed;
            }
    if (view == View::Frame && !screenSpace)
        QCOMPARE(changed, 0);
    else
        QVERIFY2(changed > 100, qPrintable(QString::number(changed)));
}

void PassViewsTest::clicksPickInEveryView_data()
{
    addViewRows(true);
}

// The tree is selected; a click on the house selects it, and the view shows
// the house's pass from then on.
void PassViewsTest::clicksPickInEveryView()
{
    QFETCH(View, view);
    shown(view);
    QVERIFY(scene->click(scene->pointOn("house")));
    QVERIFY(scene->probe().houseSelected());

    const QImage image = shown(view);
    const QImage house = silhouette("House.dae", SceneView::housePosition);
    const QImage tree = silhouette("Tree.dae", SceneView::treePosition);
    const QImage treeAlone = mask::without(tree, mask::dilated(house, 12));
    QVERIFY(mask::count(treeAlone) > 500);
    switch (view) {
    case View::Frame:
    case View::Band:
    case View::DistanceField:
        QVERIFY(orangeShare(image, mask::ring(house, 2, 4)) > 0.9);
        break;
    case View::Stencil:
        QVERIFY(colourShare(image, house, isWhite) > 0.97);
        QVERIFY(colourShare(image, treeAlone, isBlack) > 0.99);
        break;
    case View::Outline:
        QVERIFY(colourShare(image, house, isSolidOrange) > 0.97);
        QVERIFY(colourShare(image, treeAlone, isBlack) > 0.99);
        break;
    case View::PickImage:
        QVERIFY(isPureRed(image.pixel(device(scene->pointOn("house")))));
        QVERIFY(isPureGreen(image.pixel(device(scene->pointOn("tree")))));
        break;
    }
}

void PassViewsTest::otherKeysLeaveTheView_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<View>("expected");
    QTest::newRow("keypad 3") << Qt::Key_3 << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << View::Outline;
    QTest::newRow("0") << Qt::Key_0 << Qt::KeyboardModifiers() << View::Stencil;
    QTest::newRow("7") << Qt::Key_7 << Qt::KeyboardModifiers() << View::Stencil;
    QTest::newRow("ctrl+4") << Qt::Key_4 << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << View::Stencil;
}

// Starting from the stencil view: only the digits 1 to 6, plain or on the
// keypad, choose a view.
void PassViewsTest::otherKeysLeaveTheView()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(View, expected);
    const QImage expectedPicture = shownWithCaption(expected);
    shownWithCaption(View::Stencil);
    QTest::keyClick(&scene->widget, key, modifiers);
    QCOMPARE(scene->grab(), expectedPicture);
}

void PassViewsTest::splitShowsEachMethodOnHalfTheSelectedObject_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("atStart");
    const QVector<QPair<const char *, View>> views = {
        {"frame", View::Frame}, {"shell", View::Outline}, {"band", View::Band}};
    for (const auto &[name, view] : views) {
        QTest::addRow("%s, the house at the start", name) << view << true;
        QTest::addRow("%s, the tree", name) << view << false;
    }
}

// Every column of a split view is the shell's picture left of the divider
// and the screen-space one from it on, and each half shows its own method
// on the selected object: the divider lies in the middle half of the
// object's box in the pick image. (The stencil view and the screen-space
// mask look alike, so a split there cannot be told from the picture.)
void PassViewsTest::splitShowsEachMethodOnHalfTheSelectedObject()
{
    QFETCH(View, view);
    QFETCH(bool, atStart);
    if (atStart)
        scene->backToStart();
    scene->widget.setCaptionShown(false);
    const QImage pick = shownWithCaption(View::PickImage);
    const QImage shell = shownWithCaption(view);
    QTest::keyClick(&scene->widget, Qt::Key_O);
    const QImage screenSpace = scene->grab();
    QTest::keyClick(&scene->widget, Qt::Key_S);
    const QImage split = scene->grab();

    const auto sameColumn = [](const QImage &a, const QImage &b, int x) {
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        return true;
    };
    int firstNotShell = split.width(), lastNotScreenSpace = -1;
    int shellOnlyLeft = 0, screenSpaceOnlyRight = 0;
    for (int x = 0; x < split.width(); ++x) {
        if (!sameColumn(split, shell, x))
            firstNotShell = qMin(firstNotShell, x);
        if (!sameColumn(split, screenSpace, x))
            lastNotScreenSpace = x;
    }
    for (int x = 0; x < split.width(); ++x) {
        const bool methodsDiffer = !sameColumn(shell, screenSpace, x);
        shellOnlyLeft += methodsDiffer && x <= lastNotScreenSpace;
        screenSpaceOnlyRight += methodsDiffer && x >= firstNotShell;
    }
    const QString columns = QStringLiteral("the divider between columns %1 and %2")
                                .arg(lastNotScreenSpace + 1)
                                .arg(firstNotShell);
    // On a multisampled frame the column at the divider may mix the two.
    QVERIFY2(lastNotScreenSpace <= firstNotShell, qPrintable(columns));
    QVERIFY2(shellOnlyLeft > 0 && screenSpaceOnlyRight > 0, qPrintable(columns));

    bool (*const isObject)(QRgb) = atStart ? isPureRed : isPureGreen;
    QRect box;
    for (int y = 0; y < pick.height(); ++y)
        for (int x = 0; x < pick.width(); ++x)
            if (isObject(pick.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    QVERIFY(!box.isEmpty());
    const int quarter = box.width() / 4;
    QVERIFY2(
        firstNotShell >= box.left() + quarter && lastNotScreenSpace + 1 <= box.right() - quarter,
        qPrintable(columns +
                   QStringLiteral(", the object's box %1 to %2").arg(box.left()).arg(box.right())));
}

// Each view drawn, clicked in, resized and shown under the help, on a context
// that reports every GL error.
void PassViewsTest::everyViewRaisesNoGlError()
{
    scene.reset();
    GlSession session;
    QVERIFY(session.started());
    // The shell, the screen-space outline, and both on a split frame.
    for (const Qt::Key outlineKey : {Qt::Key_unknown, Qt::Key_O, Qt::Key_S}) {
        if (outlineKey != Qt::Key_unknown)
            QVERIFY(session.press(outlineKey));
        for (const View view : {View::Stencil, View::Outline, View::Band, View::PickImage,
                                View::DistanceField, View::Frame}) {
            QVERIFY(session.press(keyOf(view)));
            QVERIFY(session.click(QPoint(380, 300)));
            QVERIFY(session.resize(QSize(300 + 20 * static_cast<int>(view), 200)));
            QVERIFY(session.press(Qt::Key_BracketRight));
            QVERIFY(session.press(Qt::Key_F1));
            QVERIFY(session.press(Qt::Key_F1));
        }
    }
    session.verifyNoGlError();
}

QTEST_MAIN(PassViewsTest)
#include "tst_passviews.moc"

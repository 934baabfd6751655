/*
 * Checks the camera through its public calls. A data row's script is split into size, drag, pan
 * and zoom steps and run on a fresh camera; the resulting angles, distance and pan are then
 * compared, together with the number of redraw signals. Two tests compare the whole view matrix,
 * one with fixed numbers and one with the same transform composed step by step. The orbit tests
 * turn a camera by millions of small steps or by one large one and expect the view of the
 * equivalent angle within one turn.
 */
#include "CameraRotatorProbe.h"
#include "MatrixCompare.h"
#include "camera/CameraRotator.h"

#include <QSignalSpy>
#include <QtTest>

// Runs a small script of camera calls, one per ";"-separated step, such as
// "size 90 180; startRotating 0 0; rotate 0 -100".
static void runScript(CameraRotator &camera, const QString &script)
{
    // Empty parts are dropped here and in the split below, so the space after a ";" does no harm.
    // A step must still hold at least one word, since words.at(0) is read unconditionally.
    const QStringList steps = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString &op = words.at(0);
        // Each step must supply as many numbers as its call takes, because at() requires an index
        // inside the list. Text that is not a number reads as 0.
        auto arg = [&words](int i) { return words.at(i).toFloat(); };
        // A name that matches no branch reaches QFAIL, which marks the test as failed but returns
        // from this function only; the caller still goes on to its comparisons.
        if (op == "size")
            camera.onSizeChanged(arg(1), arg(2));
        else if (op == "startRotating")
            camera.startRotating(arg(1), arg(2));
        else if (op == "rotate")
            camera.rotate(arg(1), arg(2));
        else if (op == "stopRotating")
            camera.stopRotating();
        else if (op == "startPanning")
            camera.startPanning(arg(1), arg(2));
        else if (op == "pan")
            camera.pan(arg(1), arg(2));
        else if (op == "stopPanning")
            camera.stopPanning();
        else if (op == "zoom")
            camera.zoom(arg(1));
        else
            QFAIL(qPrintable("unknown step " + op));
    }
}

class CameraRotatorTest : public QObject
{
    Q_OBJECT

private slots:
    void startViewMatrix();
    void viewMatrixIsTranslationTimesRotations();
    void steps_data();
    void steps();
    void longOrbitKeepsTurning_data();
    void longOrbitKeepsTurning();
    void orbitSeesTheSameForTheSameAngle_data();
    void orbitSeesTheSameForTheSameAngle();
};

void CameraRotatorTest::startViewMatrix()
{
    const CameraRotator camera(10.0f, 15.0f, 40.0f, 2.0f, 2.0f);
    const QMatrix4x4 view = camera.viewMatrix();
    // With a = 15 and b = 40 degrees the rotation rows are (cos b, 0, sin b), (sin a sin b, cos a,
    // -sin a cos b) and (-cos a sin b, sin a, cos a cos b). For example, sin a sin b = 0.258819 *
    // 0.642788 = 0.166366.
    const float expected[4][4] = {{0.766044f, 0.0f, 0.642788f, -2.0f},
                                  {0.166366f, 0.965926f, -0.198267f, -2.0f},
                                  {-0.620885f, 0.258819f, 0.739942f, -10.0f},
                                  {0.0f, 0.0f, 0.0f, 1.0f}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            QVERIFY2(
                qAbs(view(row, column) - expected[row][column]) < 1e-5f,
                qPrintable(
                    QString("row %1 column %2: %3").arg(row).arg(column).arg(view(row, column))));
}

void CameraRotatorTest::viewMatrixIsTranslationTimesRotations()
{
    CameraRotator camera(7.5f, -30.0f, 123.0f, -1.25f, 0.5f);
    QMatrix4x4 composed;
    // QMatrix4x4 multiplies each new transform on the right, so a point is turned about y first,
    // then about x, and moved last. Reordering these calls would give a different matrix.
    composed.translate(1.25f, -0.5f, -7.5f);
    composed.rotate(-30.0f, 1.0f, 0.0f, 0.0f);
    composed.rotate(123.0f, 0.0f, 1.0f, 0.0f);
    const QMatrix4x4 view = camera.viewMatrix();
    for (int i = 0; i < 16; ++i)
        QVERIFY(qAbs(view.constData()[i] - composed.constData()[i]) < 1e-5f);
}

void CameraRotatorTest::steps_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<float>("angleX");
    QTest::addColumn<float>("angleY");
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("panX");
    QTest::addColumn<float>("panY");
    QTest::addColumn<int>("redraws");

    // Degrees per pixel while no size has been set: 0.17578125 for vertical motion, which changes
    // angleX, and 0.3515625 for horizontal motion, which changes angleY.
    const float perPixelX = 90.0f / 512.0f;
    const float perPixelY = 180.0f / 512.0f;

    // The camera built in steps() gets a pan of 2, 2 but reads back as panX -2 and panY 2, because
    // the horizontal pan is held negated. An untouched camera therefore shows 15, 40, 10, -2, 2.
    QTest::newRow("moves without a drag do nothing")
        << "rotate 10 10; pan 10 10" << 15.0f << 40.0f << 10.0f << -2.0f << 2.0f << 0;
    QTest::newRow("rotation without motion is silent")
        << "startRotating 5 5; rotate 5 5" << 15.0f << 40.0f << 10.0f << -2.0f << 2.0f << 0;
    QTest::newRow("start factors before any size")
        << "startRotating 0 0; rotate 3 10" << 15.0f + 10 * perPixelX << 40.0f + 3 * perPixelY
        << 10.0f << -2.0f << 2.0f << 1;
    // The width of 90 makes 10 pixels down worth 10 * 90 / 90 = 10 degrees, and the height of 360
    // makes 6 pixels across worth 6 * 180 / 360 = 3 degrees.
    QTest::newRow("vertical scaled by width, horizontal by height")
        << "size 90 360; startRotating 0 0; rotate 6 10" << 25.0f << 43.0f << 10.0f << -2.0f << 2.0f
        << 1;
    QTest::newRow("zero size keeps the factors")
        << "size 0 0; size -5 100; startRotating 0 0; rotate 0 10" << 15.0f + 10 * perPixelX
        << 40.0f << 10.0f << -2.0f << 2.0f << 1;
    // 512 pixels are worth 90 degrees, so 15 + 90 = 105 is cut back to 85.
    QTest::newRow("clamped at +85")
        << "startRotating 0 0; rotate 0 512" << 85.0f << 40.0f << 10.0f << -2.0f << 2.0f << 1;
    QTest::newRow("at +85 more downward motion is silent")
        << "startRotating 0 0; rotate 0 512; rotate 0 600" << 85.0f << 40.0f << 10.0f << -2.0f
        << 2.0f << 1;
    // A size of 90 by 180 gives one degree per pixel both ways. The first move stops at 85; the
    // second leaves angleX there but adds 10 to angleY, so it signals again.
    QTest::newRow("at +85 horizontal motion still turns")
        << "size 90 180; startRotating 0 0; rotate 0 100; rotate 10 200" << 85.0f << 50.0f << 10.0f
        << -2.0f << 2.0f << 2;
    QTest::newRow("clamped at -85")
        << "startRotating 0 0; rotate 0 -2000" << -85.0f << 40.0f << 10.0f << -2.0f << 2.0f << 1;
    QTest::newRow("exactly -85 stays") << "size 90 180; startRotating 0 0; rotate 0 -100" << -85.0f
                                       << 40.0f << 10.0f << -2.0f << 2.0f << 1;
    QTest::newRow("azimuth is not wrapped")
        << "startRotating 0 0; rotate 1024 0" << 15.0f << 400.0f << 10.0f << -2.0f << 2.0f << 1;
    // Measured from the first point the move is 10 pixels, giving 25 degrees; measured from 50 it
    // would be -40 and give -25.
    QTest::newRow("second rotation start keeps the first point")
        << "size 90 180; startRotating 0 0; startRotating 50 50; rotate 0 10" << 25.0f << 40.0f
        << 10.0f << -2.0f << 2.0f << 1;
    // A pixel is worth 0.01 units: 100 across takes panX from -2 to -1, and -50 down takes panY
    // from 2 to 1.5.
    QTest::newRow("pan follows the mouse")
        << "startPanning 0 0; pan 100 -50" << 15.0f << 40.0f << 10.0f << -1.0f << 1.5f << 1;
    QTest::newRow("pan emits without motion")
        << "startPanning 3 3; pan 3 3" << 15.0f << 40.0f << 10.0f << -2.0f << 2.0f << 1;
    QTest::newRow("second pan start keeps the first point")
        << "startPanning 0 0; startPanning 50 50; pan 100 0" << 15.0f << 40.0f << 10.0f << -1.0f
        << 2.0f << 1;
    // Each move counts from the previous one, so the second adds 50 and 100 pixels, not 100 and
    // 100.
    QTest::newRow("pan steps accumulate") << "startPanning 0 0; pan 50 0; pan 100 100" << 15.0f
                                          << 40.0f << 10.0f << -1.0f << 3.0f << 2;
    // Wheel units count 0.002 each, so 120 of them take 0.24 off the distance.
    QTest::newRow("one notch zooms in by 0.24")
        << "zoom 120" << 15.0f << 40.0f << 9.76f << -2.0f << 2.0f << 1;
    // 10 + 0.24 - 12 = -1.76: the distance has no lower limit at zero.
    QTest::newRow("zoom out and through zero")
        << "zoom -120; zoom 6000" << 15.0f << 40.0f << -1.76f << -2.0f << 2.0f << 2;
    QTest::newRow("horizontal wheel still emits")
        << "zoom 0" << 15.0f << 40.0f << 10.0f << -2.0f << 2.0f << 1;
    QTest::newRow("stop ends both drags")
        << "startRotating 0 0; startPanning 0 0; stopRotating; stopPanning; rotate 50 50; pan 50 50"
        << 15.0f << 40.0f << 10.0f << -2.0f << 2.0f << 0;
    QTest::newRow("stopping rotation leaves panning")
        << "startRotating 0 0; startPanning 0 0; stopRotating; rotate 50 50; pan 50 50" << 15.0f
        << 40.0f << 10.0f << -1.5f << 2.5f << 1;
    QTest::newRow("both drags at once emit twice")
        << "size 90 180; startRotating 0 0; startPanning 0 0; rotate 10 10; pan 10 10" << 25.0f
        << 50.0f << 10.0f << -1.9f << 2.1f << 2;
    QTest::newRow("restarted drag takes the new point")
        << "size 90 180; startRotating 0 0; stopRotating; startRotating 100 100; rotate 100 110"
        << 25.0f << 40.0f << 10.0f << -2.0f << 2.0f << 1;
}

void CameraRotatorTest::steps()
{
    QFETCH(QString, script);
    QFETCH(float, angleX);
    QFETCH(float, angleY);
    QFETCH(float, distance);
    QFETCH(float, panX);
    QFETCH(float, panY);
    QFETCH(int, redraws);

    CameraRotator camera(10.0f, 15.0f, 40.0f, 2.0f, 2.0f);
    // The spy must be connected before the script runs, or early signals would be missed.
    QSignalSpy redrawSpy(&camera, &CameraRotator::requestToRedraw);
    runScript(camera, script);

    const CameraRotatorProbe probe{camera};
    // QCOMPARE compares floats with a small relative tolerance, so rounding in the summed steps
    // does not fail a row.
    QCOMPARE(probe.angleX(), angleX);
    QCOMPARE(probe.angleY(), angleY);
    QCOMPARE(probe.distance(), distance);
    QCOMPARE(probe.panX(), panX);
    QCOMPARE(probe.panY(), panY);
    QCOMPARE(redrawSpy.count(), redraws);
}

// The camera the viewer starts with, turned to `angleY`.
static CameraRotator startCameraAt(float angleY)
{
    // A QObject cannot be copied, so this has to return the temporary directly; a named local
    // would not compile.
    return CameraRotator(10.0f, 15.0f, angleY, 2.0f, 2.0f);
}

// Steps in quarter degrees, which a float holds exactly below one turn, so
// that the expected angle is worked out in integers.
void CameraRotatorTest::longOrbitKeepsTurning_data()
{
    QTest::addColumn<int>("stepQuarters");
    QTest::addColumn<int>("steps");

    // A float stops at 2^24 for whole degrees and at 2^22 for quarters.
    QTest::newRow("1 degree, past 2^24 degrees") << 4 << (1 << 24) + 100;
    QTest::newRow("-1 degree, past -2^24 degrees") << -4 << (1 << 24) + 100;
    QTest::newRow("a quarter degree, past 2^22 degrees") << 1 << (1 << 24) + 3;
}

void CameraRotatorTest::longOrbitKeepsTurning()
{
    QFETCH(int, stepQuarters);
    QFETCH(int, steps);
    const float step = stepQuarters / 4.0f;
    CameraRotator camera = startCameraAt(40.0f);
    for (int turn = 0; turn < steps; ++turn)
        camera.orbit(step);

    constexpr qint64 quartersPerTurn = 360 * 4;
    const qint64 quarters = (40 * 4 + qint64(stepQuarters) * steps) % quartersPerTurn;
    // The remainder keeps the sign of a negative total, so one turn is added before the second
    // remainder. In the -1 degree row the total leaves -784 quarters, which becomes 656, or 164
    // degrees.
    const float expected = float((quarters + quartersPerTurn) % quartersPerTurn) / 4.0f;
    const QMatrix4x4 view = camera.viewMatrix();
    QVERIFY2(
        nearlyEqual(view, startCameraAt(expected).viewMatrix()),
        qPrintable(QString("expected the view at %1 degrees, got\n").arg(expected) + text(view)));
    // One more step must still move the view, which an angle too large for its float would not do.
    camera.orbit(step);
    QVERIFY2(nearlyEqual(camera.viewMatrix(), startCameraAt(expected + step).viewMatrix()),
             text(camera.viewMatrix()));
}

void CameraRotatorTest::orbitSeesTheSameForTheSameAngle_data()
{
    QTest::addColumn<float>("degrees");
    QTest::addColumn<float>("withinOneTurn");

    QTest::newRow("one turn") << 360.0f << 0.0f;
    QTest::newRow("two turns back") << -720.0f << 0.0f;
    QTest::newRow("a turn and 10 degrees") << 370.0f << 10.0f;
    // From the start angle of 40 this reaches -10, which must come out as 350, the same as 40 +
    // 310.
    QTest::newRow("back past zero") << -50.0f << 310.0f;
    QTest::newRow("a million degrees") << 1.0e6f << 280.0f;
}

void CameraRotatorTest::orbitSeesTheSameForTheSameAngle()
{
    QFETCH(float, degrees);
    QFETCH(float, withinOneTurn);
    CameraRotator turned = startCameraAt(40.0f);
    turned.orbit(degrees);
    CameraRotator reference = startCameraAt(40.0f);
    reference.orbit(withinOneTurn);
    QVERIFY2(nearlyEqual(turned.viewMatrix(), reference.viewMatrix()), text(turned.viewMatrix()));
    const float angle = CameraRotatorProbe{turned}.angleY();
    // Orbiting keeps the angle within one turn, unlike dragging, which may leave it at 400.
    QVERIFY2(angle >= 0.0f && angle < 360.0f, qPrintable(QString::number(angle)));
}

// Runs without a GUI application. The moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(CameraRotatorTest)
#include "tst_camerarotator.moc"

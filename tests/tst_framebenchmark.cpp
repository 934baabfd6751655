// The benchmark's measured interval: the record holds every frame drawn after
// the warm-up up to the end of the run, each once and none of the warm-up,
// whenever the GPU's figures for it come back; a run that could time none
// of its frames says why instead of finishing.
#include "FirstFrame.h"
#include "ObservedWidget.h"
#include "cli/FrameBenchmark.h"

#include <QtTest>
#include <map>
#include <memory>

namespace {

// What the test sees of a run from the outside: the window's frames by the
// serial they were drawn under, and the serials of the last frame drawn at
// the end of the warm-up and at the end of the run.
struct ObservedRun
{
    ObservedRun(Widget &widget, FrameBenchmark &run)
    {
        QObject::connect(
            &widget, &Widget::frameTimed,
            [this](quint64 serial, const PassTimer::Frame &frame) { timed[serial] = frame; });
        QObject::connect(&run, &FrameBenchmark::warmedUp,
                         [this, &widget] { lastWarmUpFrame = widget.lastFrameSerial(); });
        QObject::connect(&run, &FrameBenchmark::finished, [this, &widget] {
            lastRunFrame = widget.lastFrameSerial();
            ended = true;
        });
        QObject::connect(&run, &FrameBenchmark::fellShort, [this](const QString &why) {
            shortfall = why;
            ended = true;
        });
    }

    std::map<quint64, PassTimer::Frame> timed;
    quint64 lastWarmUpFrame = 0;
    quint64 lastRunFrame = 0;
    bool ended = false;
    QString shortfall;
};

bool sameFigures(const PassTimer::Frame &a, const PassTimer::Frame &b)
{
    return a.cpuMilliseconds == b.cpuMilliseconds && a.gpuMilliseconds == b.gpuMilliseconds &&
           a.passMilliseconds == b.passMilliseconds;
}

// Long enough for the warm-up, the run and its deadline on a loaded machine.
int endDeadline(double seconds)
{
    return int((FrameBenchmark::warmUpSeconds + seconds + FrameBenchmark::deadlineMarginSeconds) *
               1000.0) +
           30000;
}

} // namespace

class FrameBenchmarkTest : public QObject
{
    Q_OBJECT

private slots:
    void recordsEveryFrameDrawnAfterTheWarmUp_data();
    void recordsEveryFrameDrawnAfterTheWarmUp();
    void untimedFramesFallShortWithAReason();
};

void FrameBenchmarkTest::recordsEveryFrameDrawnAfterTheWarmUp_data()
{
    QTest::addColumn<double>("seconds");
    // Over after the first frame it measures.
    QTest::newRow("a millisecond") << 0.001;
    QTest::newRow("half a second") << 0.5;
}

void FrameBenchmarkTest::recordsEveryFrameDrawnAfterTheWarmUp()
{
    QFETCH(double, seconds);
    ObservedWidget widget;
    FrameBenchmark run(widget, seconds);
    ObservedRun observed(widget, run);
    widget.show();
    QVERIFY(QTest::qWaitFor([&] { return observed.ended; }, endDeadline(seconds)));
    QVERIFY2(observed.shortfall.isEmpty(), qPrintable(observed.shortfall));

    const int drawn = int(observed.lastRunFrame - observed.lastWarmUpFrame);
    QVERIFY(observed.lastWarmUpFrame > 0 && drawn > 0);
    QCOMPARE(run.framesMeasured(), drawn);
    const BenchmarkRecord &record = run.record();
    QCOMPARE(record.frameCount(), drawn);
    for (int index = 0; index < drawn; ++index) {
        const quint64 serial = observed.lastWarmUpFrame + 1 + quint64(index);
        const auto frame = observed.timed.find(serial);
        QVERIFY2(frame != observed.timed.end(), qPrintable(QString("frame %1").arg(serial)));
        QVERIFY2(
            sameFigures(record.frameAt(index), frame->second),
            qPrintable(QString("the record's frame %1 is not frame %2").arg(index).arg(serial)));
    }
    QVERIFY2(widget.errors.isEmpty(), qPrintable(widget.errors.join('\n')));
}

// A window whose context was made before the benchmark asked for timing
// draws its frames untimed, as a context without timer queries would.
void FrameBenchmarkTest::untimedFramesFallShortWithAReason()
{
    ObservedWidget widget;
    QSignalSpy swapped(&widget, &QOpenGLWidget::frameSwapped);
    widget.show();
    QVERIFY(waitForFirstFrame(widget, swapped));
    const double seconds = 0.001;
    FrameBenchmark run(widget, seconds);
    ObservedRun observed(widget, run);
    widget.update();
    QVERIFY(QTest::qWaitFor([&] { return observed.ended; }, endDeadline(seconds)));
    QVERIFY2(!observed.shortfall.isEmpty() && !observed.shortfall.contains('\n'),
             qPrintable(observed.shortfall));
    QCOMPARE(observed.lastRunFrame, quint64(0));
    QVERIFY(run.framesMeasured() > 0);
    QCOMPARE(run.record().frameCount(), 0);
}

QTEST_MAIN(FrameBenchmarkTest)
#include "tst_framebenchmark.moc"

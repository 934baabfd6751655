/*
 * Keeps the window drawing by turning the camera after a swapped frame, and collects GPU figures
 * as they come back, perhaps several frames later. onFrameSwapped() drives the run from warm-up
 * through measuring to its end, while onFrameTimed() sorts figures by frame serial, so the two
 * need not keep step. The serials of the last warm-up frame and the last measured one bound the
 * interval. A finish, a failure or the deadline ends the run through stop(), after which the
 * widget's signals no longer arrive here.
 */
#include "cli/FrameBenchmark.h"

#include "app/OpenGLRequirement.h"
#include "app/Widget.h"
#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <cmath>

FrameBenchmark::FrameBenchmark(Widget &widget, double seconds) : widget(widget), seconds(seconds)
{
    widget.timeFrames();
    connect(&widget, &Widget::frameSwapped, this, &FrameBenchmark::onFrameSwapped);
    connect(&widget, &Widget::frameTimed, this, &FrameBenchmark::onFrameTimed);
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, &FrameBenchmark::onDeadline);
    startDeadline();
}

int FrameBenchmark::framesMeasured() const
{
    if (!lastWarmUpFrame)
        return 0;
    // With the warm-up ending at serial 60 and the run at 660, this gives 600 frames. Until the
    // end is set, the newest serial stands in for it.
    return int(lastMeasuredFrame.value_or(widget.lastFrameSerial()) - *lastWarmUpFrame);
}

void FrameBenchmark::startDeadline()
{
    const double wholeRun = warmUpSeconds + seconds + deadlineMarginSeconds;
    // A length of 10 s gives 1 + 10 + 5 = 16 s, so 16000 ms. Starting a running timer replaces the
    // earlier deadline.
    deadline.start(int(std::ceil(wholeRun * 1000.0)));
}

void FrameBenchmark::onFrameSwapped()
{
    if (!widget.showsScene()) {
        stop();
        emit failed();
        return;
    }
    if (!clock.isValid()) {
        clock.start();
        // The start-up took what it took; the warm-up starts now.
        startDeadline();
    }
    const double elapsed = double(clock.nsecsElapsed()) / 1.0e9;
    // One clock times both phases: startMeasuring() restarts it, so `elapsed` counts from the
    // first swap, then from the end of the warm-up.
    if (!lastWarmUpFrame && elapsed >= warmUpSeconds) {
        startMeasuring();
    } else if (lastWarmUpFrame && elapsed >= seconds) {
        finishMeasuring(elapsed);
        return;
    }
    if (++framesSwapped % framesPerPick == 0)
        widget.pickAt(QPointF(widget.width() / 2.0, widget.height() / 2.0));
    // Asks for the next frame as well.
    widget.orbitCamera(degreesPerFrame);
}

void FrameBenchmark::startMeasuring()
{
    lastWarmUpFrame = widget.lastFrameSerial();
    // Gathered before the clock restarts, so that its cost stays out of the measured time.
    measured.setSetup(setupOfTheWindow());
    clock.restart();
    emit warmedUp();
}

// What the window draws now, as the options name it.
BenchmarkRecord::Setup FrameBenchmark::setupOfTheWindow() const
{
    BenchmarkRecord::Setup setup;
    setup.version = QCoreApplication::applicationVersion();
    // Outside the widget's own painting its context need not be current.
    widget.makeCurrent();
    setup.renderer = OpenGLRequirement::offered(*widget.context());
    setup.view = CommandLine::viewName(widget.shownView());
    const OutlineStyle &style = widget.outlineStyle();
    setup.outline = CommandLine::outlineMethodName(style.method);
    setup.outlineWidth = style.width;
    setup.split = style.split;
    setup.windowSize = widget.size();
    setup.pixelRatio = widget.devicePixelRatioF();
    return setup;
}

// The frames still in flight are read before the record is handed over, so
// that it holds the run's last frames too.
void FrameBenchmark::finishMeasuring(double elapsed)
{
    lastMeasuredFrame = widget.lastFrameSerial();
    measured.setSeconds(elapsed);
    widget.drainTimedFrames();
    // Comes after the drain, because it cuts the connection to onFrameTimed(), through which
    // figures reach the record.
    stop();
    if (measured.frameCount() < framesMeasured())
        emit fellShort(shortfall(elapsed));
    else
        emit finished();
}

bool FrameBenchmark::isMeasured(quint64 serial) const
{
    // The lower bound is excluded and the upper included: with 60 and 660, frames 61 to 660 count.
    return lastWarmUpFrame && serial > *lastWarmUpFrame &&
           (!lastMeasuredFrame || serial <= *lastMeasuredFrame);
}

QString FrameBenchmark::shortfall(double elapsed) const
{
    if (!widget.timesFrames())
        return QCoreApplication::translate(
            "FrameBenchmark", "no frame could be timed: the OpenGL context offers no timer "
                              "queries");
    return QCoreApplication::translate("FrameBenchmark",
                                       "only %1 of the %2 drawn in %3 s could be timed on the GPU")
        .arg(measured.frameCount())
        .arg(BenchmarkRecord::framesText(framesMeasured()))
        .arg(elapsed, 0, 'f', 3);
}

void FrameBenchmark::onDeadline()
{
    stop();
    const double limit = warmUpSeconds + seconds + deadlineMarginSeconds;
    emit fellShort(
        QCoreApplication::translate("FrameBenchmark",
                                    "the benchmark passed its deadline of %1 s with %2 measured; "
                                    "a window that is minimised or hidden draws no frames")
            .arg(limit, 0, 'f', 3)
            .arg(BenchmarkRecord::framesText(framesMeasured())));
}

// Frames the window still swaps before the program ends are not the run's.
void FrameBenchmark::stop()
{
    deadline.stop();
    disconnect(&widget, nullptr, this, nullptr);
}

void FrameBenchmark::onFrameTimed(quint64 serial, const BenchmarkRecord::Frame &frame)
{
    // Figures of warm-up frames can still arrive once measuring has begun; their serials keep them
    // out.
    if (isMeasured(serial))
        measured.add(frame);
}

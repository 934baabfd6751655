/*
 * Each swap drives the run: its handler starts the clock, ends the warm-up, and turns the camera
 * to bring the next swap. Timings arrive by a separate signal and count only while measuring.
 * Either ending disconnects from the widget before emitting its signal.
 */
#include "app/FrameBenchmark.h"

#include "app/OpenGLRequirement.h"
#include "app/Widget.h"

FrameBenchmark::FrameBenchmark(Widget &widget, double seconds) : widget(widget), seconds(seconds)
{
    widget.timeFrames();
    connect(&widget, &Widget::frameSwapped, this, &FrameBenchmark::onFrameSwapped);
    connect(&widget, &Widget::frameTimed, this, &FrameBenchmark::onFrameTimed);
}

void FrameBenchmark::onFrameSwapped()
{
    if (!widget.showsScene()) {
        stop();
        emit failed();
        return;
    }
    // The clock is invalid until the first swap, so start-up time stays out of the warm-up.
    if (!clock.isValid()) {
        widget.makeCurrent();
        measured.setRenderer(OpenGLRequirement::offered(*widget.context()));
        clock.start();
    }
    const double elapsed = double(clock.nsecsElapsed()) / 1.0e9;
    if (!measuring && elapsed >= warmUpSeconds) {
        measuring = true;
        // Restarting from zero keeps the warm-up out of `seconds`: a 10 s run ends about 11 s
        // after the first swap.
        clock.restart();
    } else if (measuring && elapsed >= seconds) {
        measured.setSeconds(elapsed);
        stop();
        emit finished();
        return;
    }
    if (++framesSwapped % framesPerPick == 0)
        widget.pickAt(QPointF(widget.width() / 2.0, widget.height() / 2.0));
    // Asks for the next frame as well.
    widget.orbitCamera(degreesPerFrame);
}

// Frames the window still swaps before the program ends are not the run's.
void FrameBenchmark::stop()
{
    disconnect(&widget, nullptr, this, nullptr);
}

void FrameBenchmark::onFrameTimed(quint64, const BenchmarkRecord::Frame &frame)
{
    if (measuring)
        measured.add(frame);
}

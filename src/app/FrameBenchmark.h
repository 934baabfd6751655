#pragma once

#include "app/BenchmarkRecord.h"

#include <QElapsedTimer>
#include <QObject>

class Widget;

// Measures the viewer's frames: after a warm-up, the camera orbits the scene
// a fixed step per frame, and each frame is asked for as soon as the last
// one is swapped, with a pick at the window's centre now and then, until the
// set time has passed. The same path on any machine, so that figures from
// two machines compare frame by frame.
class FrameBenchmark : public QObject
{
    Q_OBJECT

public:
    static constexpr double warmUpSeconds = 1.0;
    static constexpr float degreesPerFrame = 1.0f;
    static constexpr int framesPerPick = 30;

    // Asks `widget` to time its frames: call before it is shown.
    FrameBenchmark(Widget &widget, double seconds);

    const BenchmarkRecord &record() const { return measured; }

signals:
    void finished();
    // The window cannot draw the scene, so there is nothing to measure.
    void failed();

private slots:
    void onFrameSwapped();
    void onFrameTimed(quint64 serial, const BenchmarkRecord::Frame &frame);

private:
    void stop();

    Widget &widget;
    const double seconds;
    QElapsedTimer clock;
    bool measuring = false;
    int framesSwapped = 0;
    BenchmarkRecord measured;
};

#pragma once

#include "cli/BenchmarkRecord.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <optional>

class Widget;

// Measures the viewer's frames: after a warm-up, the camera orbits the scene
// a fixed step per frame, and each frame is asked for as soon as the last
// one is swapped, with a pick at the window's centre now and then, until the
// set time has passed. The same path on any machine, so that figures from
// two machines compare frame by frame. A frame belongs to the measured
// interval by when it was drawn, whenever its GPU figures come back.
class FrameBenchmark : public QObject
{
    Q_OBJECT

public:
    static constexpr double warmUpSeconds = 1.0;
    // What the run may take beyond the warm-up and its length, from its
    // first frame (or from its start, while no frame comes): the frames that
    // end the warm-up and the run, and the frames still in flight. A window
    // that is minimised or hidden draws nothing, and the run ends there.
    static constexpr double deadlineMarginSeconds = 5.0;
    static constexpr float degreesPerFrame = 1.0f;
    static constexpr int framesPerPick = 30;

    // Asks `widget` to time its frames: call before it is shown.
    FrameBenchmark(Widget &widget, double seconds);

    const BenchmarkRecord &record() const { return measured; }
    // The frames drawn in the measured interval so far; once the run has
    // finished, the record holds each of them.
    int framesMeasured() const;

signals:
    // The warm-up is over: the frames drawn from now on are measured.
    void warmedUp();
    void finished();
    // The window cannot draw the scene, so there is nothing to measure.
    void failed();
    // The run ended without figures for every frame it was to measure; `why`
    // says so in one line.
    void fellShort(const QString &why);

private slots:
    void onFrameSwapped();
    void onFrameTimed(quint64 serial, const BenchmarkRecord::Frame &frame);
    void onDeadline();

private:
    void startDeadline();
    void startMeasuring();
    BenchmarkRecord::Setup setupOfTheWindow() const;
    void finishMeasuring(double elapsed);
    bool isMeasured(quint64 serial) const;
    QString shortfall(double elapsed) const;
    void stop();

    Widget &widget;
    const double seconds;
    QElapsedTimer clock;
    QTimer deadline;
    // The measured frames are those drawn after the last frame of the
    // warm-up, up to the last frame of the run once it has ended.
    std::optional<quint64> lastWarmUpFrame;
    std::optional<quint64> lastMeasuredFrame;
    int framesSwapped = 0;
    BenchmarkRecord measured;
};

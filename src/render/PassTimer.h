#pragma once

#include <QOpenGLTimerQuery>
#include <QtGlobal>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Times each pass of a frame on the GPU with timer queries, and the whole
// frame with two timestamps. A frame's results are read only once the GPU
// has them, a few frames late, so that reading never waits for the GPU it
// measures: frames the GPU has not finished stay in flight, with queries of
// their own, as many as the driver queues up to mostFramesInFlight. Idle
// until started; while idle every call does nothing, so the passes can
// always call it.
class PassTimer
{
public:
    // The passes whose GPU time is measured, in drawing order.
    enum class Pass
    {
        Objects,
        Labels,
        Outline,
        Pick
    };
    static constexpr int passCount = 4;

    struct Frame
    {
        double cpuMilliseconds = 0; // time the CPU spent issuing the frame
        double gpuMilliseconds = 0; // the whole frame on the GPU
        // Each pass's GPU time; empty where the pass did not run (the pick
        // pass runs on some frames only).
        std::array<std::optional<double>, passCount> passMilliseconds;
    };

    // A frame's figures with the serial it was drawn under.
    struct TimedFrame
    {
        quint64 serial = 0;
        Frame figures;
    };

    // Times the pass it lives through, when there is a timer. A scope inside
    // another one is timed as part of the outer pass.
    class Scope
    {
    public:
        Scope(PassTimer *timer, Pass pass) : timer(timer)
        {
            if (timer)
                timer->beginPass(pass);
        }
        ~Scope()
        {
            if (timer)
                timer->endPass();
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        PassTimer *const timer;
    };

    // Beyond this many frames in flight the GPU is hopelessly behind: a
    // frame begun then is left untimed rather than given more queries.
    static constexpr int mostFramesInFlight = 64;

    PassTimer();
    ~PassTimer();

    // Need the context to time current. Stopping drops the frames in flight.
    bool start();
    void stop();
    bool isRunning() const { return running; }

    void beginFrame(quint64 serial);
    // One query per pass and frame: a pass begun again in a frame where it
    // already ran would discard its first time, so it is refused and counted.
    void beginPass(Pass pass);
    void endPass();
    // Ends the frame that took `cpuMilliseconds` to issue; returns, oldest
    // first, the frames in flight whose results the GPU already has. Never
    // waits for the GPU.
    std::vector<TimedFrame> endFrame(double cpuMilliseconds);
    // Every frame still in flight, oldest first, waiting for the GPU to
    // finish them: for the end of a measurement, when no frame is measured
    // any more.
    std::vector<TimedFrame> drain();

    // Passes refused for having run already in their frame, since the start.
    int repeatedPasses() const { return repeated; }
    // Frames begun with mostFramesInFlight in flight, since the start.
    int untimedFrames() const { return untimed; }

private:
    struct FrameQueries
    {
        QOpenGLTimerQuery start;
        QOpenGLTimerQuery end;
        std::array<QOpenGLTimerQuery, passCount> passes;
        std::array<bool, passCount> ran = {};
        quint64 serial = 0;
        double cpuMilliseconds = 0;
    };

    static std::unique_ptr<FrameQueries> createQueries();
    std::unique_ptr<FrameQueries> freeQueries();
    static bool resultsAvailable(FrameQueries &frame);
    static TimedFrame results(FrameQueries &frame);
    TimedFrame retireOldest();

    // The frame being drawn, if it is timed.
    std::unique_ptr<FrameQueries> drawn;
    // Ended frames, oldest first, and queries ready for another frame.
    std::deque<std::unique_ptr<FrameQueries>> inFlight;
    std::vector<std::unique_ptr<FrameQueries>> spare;
    std::optional<Pass> openPass;
    // Scopes open now, the outermost one's pass included.
    int nesting = 0;
    int repeated = 0;
    int untimed = 0;
    bool running = false;
};

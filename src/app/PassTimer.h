#pragma once

#include "app/BenchmarkRecord.h"

#include <QOpenGLTimerQuery>
#include <array>
#include <memory>
#include <optional>

// Times each pass of a frame on the GPU with timer queries, and the whole
// frame with two timestamps. Results are read a few frames late, so that
// reading them never waits for a GPU still working on the frame just sent.
// Idle until started; while idle every call does nothing, so the passes can
// always call it.
class PassTimer
{
public:
    using Pass = BenchmarkRecord::Pass;

    // Times the pass it lives through, when there is a timer.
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

    PassTimer();
    ~PassTimer();

    // Need the context to time current. Stopping drops the frames in flight.
    bool start();
    void stop();
    bool isRunning() const { return running; }

    void beginFrame();
    void beginPass(Pass pass);
    void endPass();
    // Ends the frame that took `cpuMilliseconds` to issue; returns the
    // figures of the oldest frame in flight once it has come back.
    std::optional<BenchmarkRecord::Frame> endFrame(double cpuMilliseconds);

private:
    struct FrameQueries
    {
        QOpenGLTimerQuery start;
        QOpenGLTimerQuery end;
        std::array<QOpenGLTimerQuery, BenchmarkRecord::passCount> passes;
        std::array<bool, BenchmarkRecord::passCount> ran = {};
        double cpuMilliseconds = 0;
        bool inFlight = false;
    };

    static constexpr int framesInFlight = 3;

    BenchmarkRecord::Frame results(FrameQueries &frame) const;

    std::array<std::unique_ptr<FrameQueries>, framesInFlight> frames;
    int current = 0;
    std::optional<Pass> openPass;
    bool running = false;
};

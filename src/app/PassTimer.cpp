/*
 * Times frames in a ring of three query sets, with `current` naming the set being filled.
 * beginFrame() and endFrame() stamp a set's two ends, and the passes between them fill its
 * per-pass queries. endFrame() then moves to the next set, which is the oldest, and reads it if it
 * holds a frame.
 */
#include "app/PassTimer.h"

namespace {

double milliseconds(GLuint64 nanoseconds)
{
    // Converted before the division, so the fraction survives: 1,500,000 ns gives 1.5 ms.
    return double(nanoseconds) / 1.0e6;
}

} // namespace

PassTimer::PassTimer() = default;

PassTimer::~PassTimer() = default;

bool PassTimer::start()
{
    stop();
    for (auto &frame : frames) {
        frame = std::make_unique<FrameQueries>();
        bool created = frame->start.create() && frame->end.create();
        for (QOpenGLTimerQuery &pass : frame->passes)
            created = created && pass.create();
        // One failed query leaves the whole timer idle, never half usable.
        if (!created) {
            stop();
            return false;
        }
    }
    current = 0;
    running = true;
    return true;
}

// The queries belong to the context that is current while they go.
void PassTimer::stop()
{
    for (auto &frame : frames)
        frame.reset();
    openPass.reset();
    running = false;
}

void PassTimer::beginFrame()
{
    if (!running)
        return;
    FrameQueries &frame = *frames[current];
    // The queries are reused, so a pass skipped this time must not report the time of an earlier
    // frame.
    frame.ran = {};
    frame.start.recordTimestamp();
}

void PassTimer::beginPass(Pass pass)
{
    // Timer queries of one kind cannot nest; an inner pass is left to its outer one.
    if (!running || openPass)
        return;
    openPass = pass;
    frames[current]->passes[int(pass)].begin();
}

void PassTimer::endPass()
{
    if (!running || !openPass)
        return;
    FrameQueries &frame = *frames[current];
    frame.passes[int(*openPass)].end();
    frame.ran[int(*openPass)] = true;
    openPass.reset();
}

std::optional<BenchmarkRecord::Frame> PassTimer::endFrame(double cpuMilliseconds)
{
    if (!running)
        return std::nullopt;
    FrameQueries &ended = *frames[current];
    ended.end.recordTimestamp();
    ended.cpuMilliseconds = cpuMilliseconds;
    ended.inFlight = true;
    current = (current + 1) % framesInFlight;
    FrameQueries &oldest = *frames[current];
    // The first two calls after a start find an unused set here; the third returns the first
    // frame, and from then on figures lag two frames behind.
    if (!oldest.inFlight)
        return std::nullopt;
    oldest.inFlight = false;
    return results(oldest);
}

BenchmarkRecord::Frame PassTimer::results(FrameQueries &frame) const
{
    BenchmarkRecord::Frame figures;
    figures.cpuMilliseconds = frame.cpuMilliseconds;
    figures.gpuMilliseconds = milliseconds(frame.end.waitForResult() - frame.start.waitForResult());
    for (int pass = 0; pass < BenchmarkRecord::passCount; ++pass) {
        // A query that was not issued for this frame has no result to wait for, so its figure
        // keeps its default.
        if (frame.ran[pass])
            figures.passMilliseconds[pass] = milliseconds(frame.passes[pass].waitForResult());
    }
    return figures;
}

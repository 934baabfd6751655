#include "render/PassTimer.h"

namespace {

double milliseconds(GLuint64 nanoseconds)
{
    return double(nanoseconds) / 1.0e6;
}

} // namespace

PassTimer::PassTimer() = default;

PassTimer::~PassTimer() = default;

// One frame's queries at the start show whether the context has timer
// queries at all; more are made as frames stay in flight longer.
bool PassTimer::start()
{
    stop();
    std::unique_ptr<FrameQueries> first = createQueries();
    if (!first)
        return false;
    spare.push_back(std::move(first));
    repeated = 0;
    untimed = 0;
    running = true;
    return true;
}

// The queries belong to the context that is current while they go.
void PassTimer::stop()
{
    drawn.reset();
    inFlight.clear();
    spare.clear();
    openPass.reset();
    nesting = 0;
    running = false;
}

std::unique_ptr<PassTimer::FrameQueries> PassTimer::createQueries()
{
    auto frame = std::make_unique<FrameQueries>();
    bool created = frame->start.create() && frame->end.create();
    for (QOpenGLTimerQuery &pass : frame->passes)
        created = created && pass.create();
    if (!created)
        return nullptr;
    return frame;
}

// Queries whose last frame has been read, or new ones while the GPU is
// behind by fewer than mostFramesInFlight frames.
std::unique_ptr<PassTimer::FrameQueries> PassTimer::freeQueries()
{
    if (!spare.empty()) {
        std::unique_ptr<FrameQueries> frame = std::move(spare.back());
        spare.pop_back();
        return frame;
    }
    if (int(inFlight.size()) >= mostFramesInFlight)
        return nullptr;
    return createQueries();
}

void PassTimer::beginFrame(quint64 serial)
{
    if (!running)
        return;
    drawn = freeQueries();
    if (!drawn) {
        ++untimed;
        return;
    }
    drawn->ran = {};
    drawn->serial = serial;
    drawn->start.recordTimestamp();
}

// Timer queries of one kind cannot nest; an inner scope is left to its outer
// one.
void PassTimer::beginPass(Pass pass)
{
    if (!running || !drawn || nesting++ > 0)
        return;
    if (drawn->ran[int(pass)]) {
        ++repeated;
        return;
    }
    openPass = pass;
    drawn->passes[int(pass)].begin();
}

void PassTimer::endPass()
{
    if (nesting == 0 || --nesting > 0 || !openPass)
        return;
    drawn->passes[int(*openPass)].end();
    drawn->ran[int(*openPass)] = true;
    openPass.reset();
}

std::vector<PassTimer::TimedFrame> PassTimer::endFrame(double cpuMilliseconds)
{
    std::vector<TimedFrame> done;
    if (!running)
        return done;
    if (drawn) {
        drawn->end.recordTimestamp();
        drawn->cpuMilliseconds = cpuMilliseconds;
        inFlight.push_back(std::move(drawn));
    }
    // The GPU finishes frames in the order they were sent.
    while (!inFlight.empty() && resultsAvailable(*inFlight.front()))
        done.push_back(retireOldest());
    return done;
}

std::vector<PassTimer::TimedFrame> PassTimer::drain()
{
    std::vector<TimedFrame> done;
    while (running && !inFlight.empty())
        done.push_back(retireOldest());
    return done;
}

// The frame's end timestamp comes last, so it is asked first: while it is
// missing no other query needs asking.
bool PassTimer::resultsAvailable(FrameQueries &frame)
{
    if (!frame.end.isResultAvailable() || !frame.start.isResultAvailable())
        return false;
    for (int pass = 0; pass < passCount; ++pass) {
        if (frame.ran[pass] && !frame.passes[pass].isResultAvailable())
            return false;
    }
    return true;
}

// Reads the oldest frame in flight, waiting only where drain() asked for it,
// and keeps its queries for another frame.
PassTimer::TimedFrame PassTimer::retireOldest()
{
    std::unique_ptr<FrameQueries> oldest = std::move(inFlight.front());
    inFlight.pop_front();
    const TimedFrame timed = results(*oldest);
    spare.push_back(std::move(oldest));
    return timed;
}

PassTimer::TimedFrame PassTimer::results(FrameQueries &frame)
{
    TimedFrame timed;
    timed.serial = frame.serial;
    Frame &figures = timed.figures;
    figures.cpuMilliseconds = frame.cpuMilliseconds;
    figures.gpuMilliseconds = milliseconds(frame.end.waitForResult() - frame.start.waitForResult());
    for (int pass = 0; pass < passCount; ++pass) {
        if (frame.ran[pass])
            figures.passMilliseconds[pass] = milliseconds(frame.passes[pass].waitForResult());
    }
    return timed;
}

#pragma once

class QWidget;

// How the benchmarks draw and time a frame on screen.
namespace FrameTiming {

// The process's CPU time, all its threads, in milliseconds.
double processCpuMs();
// The calling thread's alone: what the draw calls cost, without llvmpipe's
// threads that rasterise them.
double threadCpuMs();

// repaint() leaves a top-level QOpenGLWidget's texture as it was; the update
// request is the path every real frame takes. The swap waits for llvmpipe.
void showFrame(QWidget *widget);

// The CPU time that one frame takes, in milliseconds.
template <typename Frame> double frameCpuMs(Frame frame)
{
    const double start = processCpuMs();
    frame();
    return processCpuMs() - start;
}

} // namespace FrameTiming

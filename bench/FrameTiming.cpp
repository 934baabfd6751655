/*
 * Reads CPU clocks as milliseconds and draws a widget's frame synchronously, without waiting for
 * the event loop.
 */
#include "FrameTiming.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <ctime>

namespace {

double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

double FrameTiming::processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

double FrameTiming::threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

void FrameTiming::showFrame(QWidget *widget)
{
    widget->update();
    // update() only schedules the repaint; sending the posted request here draws it before
    // returning.
    QCoreApplication::sendPostedEvents(widget, QEvent::UpdateRequest);
}

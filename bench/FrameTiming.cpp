#include "FrameTiming.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <ctime>

double FrameTiming::processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void FrameTiming::showFrame(QWidget *widget)
{
    widget->update();
    QCoreApplication::sendPostedEvents(widget, QEvent::UpdateRequest);
}

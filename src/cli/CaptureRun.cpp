#include "cli/CaptureRun.h"

#include "app/Widget.h"
#include "cli/Console.h"
#include "cli/FrameCapture.h"
#include "cli/OutputFile.h"

CaptureRun::CaptureRun(Widget &widget, const QString &fileName, const QByteArray &format)
    : widget(widget), fileName(fileName), format(format)
{
}

int CaptureRun::exec()
{
    // Opened before the frame is drawn, so that a name that cannot be
    // written stops the program at once.
    OutputFile file(fileName);
    if (!Console::open(file))
        return 2;
    FrameCapture frame(widget);
    if (!widget.showsScene()) {
        Console::reportMissingOpenGL();
        return 1;
    }
    if (!frame.isDrawn() || !frame.write(file, format)) {
        Console::complain(frame.error());
        return 1;
    }
    return 0;
}

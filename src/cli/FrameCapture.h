#pragma once

#include "cli/HeldMessages.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class OutputFile;
class Widget;

// One frame of the window as the window would show it, drawn without the
// window reaching the screen. A frame that could not be read back (no memory
// for the picture) or written is a failure: Qt's own lines about it are
// held back, and error() says it in one.
class FrameCapture
{
public:
    // Shows `widget` off the screen and grabs its frame.
    explicit FrameCapture(Widget &widget);

    // Shows `widget` off the screen, which makes its context and draws it
    // once: ahead of the capture, while a model is read.
    static void showOffScreen(Widget &widget);

    bool isDrawn() const { return problem.isEmpty(); }
    // Writes the frame to `file` in the image `format`; false, with error()
    // saying why, when any of it did not arrive.
    bool write(OutputFile &file, const QByteArray &format);

    QString error() const { return problem; }

private:
    bool fail(const QString &what);

    HeldMessages qtSays;
    QImage frame;
    QString problem;
};

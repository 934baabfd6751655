#pragma once

#include <QByteArray>
#include <QString>

class Widget;

// Draws one frame of the widget off the screen and writes it to a file, in
// the image format given, for --capture.
class CaptureRun
{
public:
    CaptureRun(Widget &widget, const QString &fileName, const QByteArray &format);

    // The program's exit status: 0 once the picture is written, 2 when the
    // file cannot be written at all, 1 when the frame could not be drawn or
    // written; each failure said in one line.
    int exec();

private:
    Widget &widget;
    const QString fileName;
    const QByteArray format;
};

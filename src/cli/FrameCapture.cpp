#include "cli/FrameCapture.h"

#include "app/Widget.h"
#include "cli/HeldMessages.h"
#include "cli/OutputFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

FrameCapture::FrameCapture(Widget &widget)
    : qtSays(QCoreApplication::translate("FrameCapture", "cannot capture"))
{
    showOffScreen(widget);
    frame = widget.grabFramebuffer();
    if (frame.isNull())
        fail(QCoreApplication::translate(
                 "FrameCapture", "cannot capture: no memory for a picture of %1 × %2 device pixels")
                 .arg(widget.width() * widget.devicePixelRatioF())
                 .arg(widget.height() * widget.devicePixelRatioF()));
    else if (!widget.showsScene())
        // The window's check says what the context lacks, before the program's line.
        qtSays.release();
}

void FrameCapture::showOffScreen(Widget &widget)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
}

// Encoded whole before the file is touched: an encoder writing to a device
// that fails (a full disk) would say so on the error output in words of its own.
bool FrameCapture::write(OutputFile &file, const QByteArray &format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // What the window shows, which has no alpha of its own.
    if (!writer.write(frame.convertToFormat(QImage::Format_RGB32)))
        return file.abandon(writer.errorString()) || fail(file.error());
    if (file.device().write(encoded) != encoded.size())
        return file.abandon(QCoreApplication::translate(
                   "FrameCapture", "the file took only part of the picture")) ||
               fail(file.error());
    if (!file.commit())
        return fail(file.error());
    qtSays.release();
    return true;
}

// The program's line says what Qt's held back would.
bool FrameCapture::fail(const QString &what)
{
    problem = what;
    qtSays.drop();
    return false;
}

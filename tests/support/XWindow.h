#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QtTest>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A top-level window of another process on the X server, seen and driven the
// way a person would: found by its title with xdotool, grabbed as the screen
// shows it, closed as a window manager's close button does.
namespace xwindow {

inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15000);
    return process.readAllStandardOutput();
}

// The first visible window whose title matches `pattern`, or an empty string
// after 15 s. xdotool gives up at once when a window vanishes while it walks
// the tree (one closing as the next starts), so it is asked again.
inline QString find(const QString &pattern)
{
    QElapsedTimer waited;
    waited.start();
    do {
        const QString window =
            QString::fromLatin1(run("xdotool", {"search", "--onlyvisible", "--name", pattern}))
                .split('\n', Qt::SkipEmptyParts)
                .value(0);
        if (!window.isEmpty())
            return window;
        QTest::qWait(100);
    } while (waited.elapsed() < 15000);
    return QString();
}

// The window's pixels as the X server holds them, read with XGetImage as
// ImageMagick's import reads them, without a process per grab: the tests grab
// while they wait, and the viewer needs the CPU. Parts of the window beyond
// the screen, which the server does not keep, are black. A null image when
// the window is gone or not a true-colour window of 8 bits per channel.
inline QImage grab(const QString &window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QImage();
    // A window that vanishes between the calls is an X error, which by
    // default ends the process.
    const auto previousHandler = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    QImage image;
    const Window id = window.toULong();
    XWindowAttributes attributes, screen;
    int left = 0, top = 0;
    Window child = 0;
    if (XGetWindowAttributes(display, id, &attributes) &&
        XGetWindowAttributes(display, attributes.root, &screen) &&
        XTranslateCoordinates(display, id, attributes.root, 0, 0, &left, &top, &child)) {
        const QRect onScreen = QRect(left, top, attributes.width, attributes.height) &
                               QRect(0, 0, screen.width, screen.height);
        XImage *pixels = onScreen.isEmpty()
                             ? nullptr
                             : XGetImage(display, id, onScreen.x() - left, onScreen.y() - top,
                                         unsigned(onScreen.width()), unsigned(onScreen.height()),
                                         AllPlanes, ZPixmap);
        if (pixels && pixels->bits_per_pixel == 32 && pixels->red_mask == 0xFF0000 &&
            pixels->green_mask == 0xFF00 && pixels->blue_mask == 0xFF &&
            pixels->byte_order == LSBFirst) {
            image = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
            image.fill(Qt::black);
            const QPoint at = onScreen.topLeft() - QPoint(left, top);
            for (int y = 0; y < pixels->height; ++y) {
                const auto *row =
                    reinterpret_cast<const quint32 *>(pixels->data + y * pixels->bytes_per_line);
                auto *out = reinterpret_cast<QRgb *>(image.scanLine(at.y() + y)) + at.x();
                for (int x = 0; x < pixels->width; ++x)
                    out[x] = 0xFF000000u | row[x];
            }
        }
        if (pixels)
            XDestroyImage(pixels);
    }
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    XCloseDisplay(display);
    return image;
}

// A window that has not painted yet shows one colour, or cannot be grabbed.
inline bool painted(const QImage &image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// Grabs until two painted grabs agree, so that the frames that start-up or
// input asked for are shown; a busy machine may take seconds for the first.
template <typename Grab> QImage settled(Grab grab)
{
    QImage previous = grab();
    for (int attempt = 0; attempt < 60; ++attempt) {
        QTest::qWait(250);
        const QImage current = grab();
        if (current == previous && painted(current))
            return current;
        previous = current;
    }
    return previous;
}

// Grabs until the picture shows what `shows` looks for, or 15 seconds have
// passed; the last grab either way, for the caller's checks.
template <typename Grab, typename Test> QImage awaited(Grab grab, Test shows)
{
    QImage current;
    (void)QTest::qWaitFor(
        [&] {
            current = grab();
            return !current.isNull() && shows(current);
        },
        15000);
    return current;
}

inline QImage settledGrab(const QString &window)
{
    return settled([&window] { return grab(window); });
}

// The X and Y that `xdotool <command> --shell` prints.
inline QPoint shellPoint(const QStringList &command)
{
    QPoint at(-1, -1);
    const QStringList arguments = QStringList{command.first(), "--shell"} + command.mid(1);
    for (const QByteArray &line : run("xdotool", arguments).split('\n')) {
        if (line.startsWith("X="))
            at.setX(line.mid(2).toInt());
        else if (line.startsWith("Y="))
            at.setY(line.mid(2).toInt());
    }
    return at;
}

// The window's top left corner on the screen.
inline QPoint position(const QString &window)
{
    return shellPoint({"getwindowgeometry", window});
}

// Where the pointer is on the screen.
inline QPoint pointer()
{
    return shellPoint({"getmouselocation"});
}

inline void requestClose(const QString &window)
{
    Display *display = XOpenDisplay(nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window.toULong(), False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

} // namespace xwindow

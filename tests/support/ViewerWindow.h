#pragma once

#include "DummyXServer.h"
#include "ViewerProcess.h"
#include "Weston.h"
#include "XWindow.h"
#include "XvfbServer.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <memory>

// The real viewer's window as a person sees and drives it. What shows it (an
// X server, a Wayland compositor, a screen of scale 1 or 2) is the
// implementation's business: the tests give positions in the window's logical
// pixels and get grabs of its client area in device pixels, scale() of them
// to the logical pixel.
class ViewerWindow
{
public:
    virtual ~ViewerWindow() = default;

    // Starts the viewer with `settings` added to its environment and brings
    // its window where the implementation shows it; an empty string when the
    // window is there, else what went wrong.
    virtual QString open(ViewerProcess &viewer, const QString &executable,
                         const QStringList &settings) = 0;
    virtual int scale() const = 0;
    // The client area as it is on screen now; a null image if it cannot be
    // grabbed.
    virtual QImage grab() = 0;
    virtual void click(const QPoint &at, int button) = 0;
    // Presses `button` at `from`, moves to `to` and releases it there.
    virtual void drag(const QPoint &from, const QPoint &to, int button) = 0;
    // Resizes the client area as a person would; an empty string when done,
    // else why it could not be.
    virtual QString resize(const QSize &size) = 0;
    // Closes the window as its close button does; an empty string when done,
    // else why it could not be.
    virtual QString close() = 0;

    // Keys go where a person's go: to the window with the keyboard focus,
    // which the viewer takes when it is shown. `keys` are xdotool's names
    // ("Right", "shift+Tab"); hold() keeps one down until release().
    static void press(const QStringList &keys)
    {
        xwindow::run("xdotool", QStringList{"key", "--delay", "50"} + keys);
    }
    static void hold(const QString &key) { xwindow::run("xdotool", {"keydown", key}); }
    // Holds `key` down for `seconds`, as long as the keyboard repeats it.
    static void holdFor(const QString &key, double seconds)
    {
        xwindow::run("xdotool", {"keydown", key, "sleep", QString::number(seconds), "keyup", key});
    }
    static void release(const QString &key) { xwindow::run("xdotool", {"keyup", key}); }

    // Grabs until two grabs 250 ms apart agree: only for input that must
    // change nothing, where there is no picture to wait for.
    QImage settledGrab()
    {
        return xwindow::settled([this] { return grab(); });
    }
    QSize logicalSize(const QImage &frame) const { return frame.size() / scale(); }

    static QString titlePattern()
    {
        return QStringLiteral("^Stencil Outlining\\. OpenGL 3\\.3, Qt5, Quorrel$");
    }
    // The title with a model's file name before it too.
    static QString titleWithAnyModelPattern()
    {
        return QStringLiteral("Stencil Outlining\\. OpenGL 3\\.3, Qt5, Quorrel$");
    }
};

// The window on an X server of the test's own, at scale 1. Makes this
// process's DISPLAY that server.
class X11ViewerWindow : public ViewerWindow
{
public:
    QString open(ViewerProcess &viewer, const QString &executable,
                 const QStringList &settings) override
    {
        server = std::make_unique<XvfbServer>(QSize(1920, 1200));
        if (!server->isRunning())
            return server->error();
        qputenv("DISPLAY", server->display().toLatin1());
        return startViewer(viewer, executable, settings);
    }
    int scale() const override { return 1; }
    QImage grab() override { return xwindow::grab(window); }

    // xdotool counts in the X screen's pixels, which are device pixels.
    void click(const QPoint &at, int button) override
    {
        const QPoint device = at * scale();
        xdotool({"mousemove", "--window", window, QString::number(device.x()),
                 QString::number(device.y()), "click", QString::number(button)});
    }
    void drag(const QPoint &from, const QPoint &to, int button) override
    {
        const QPoint start = from * scale(), end = to * scale();
        xdotool({"mousemove", "--window", window, QString::number(start.x()),
                 QString::number(start.y()), "mousedown", QString::number(button), "mousemove",
                 "--window", window, QString::number(end.x()), QString::number(end.y()), "mouseup",
                 QString::number(button)});
    }
    QString resize(const QSize &size) override
    {
        const QSize device = size * scale();
        xdotool({"windowsize", window, QString::number(device.width()),
                 QString::number(device.height())});
        return QString();
    }
    // What a window manager's close button sends.
    QString close() override
    {
        xwindow::requestClose(window);
        return QString();
    }

protected:
    static void xdotool(const QStringList &arguments) { xwindow::run("xdotool", arguments); }

    // Starts the viewer on this process's DISPLAY and finds its window.
    QString startViewer(ViewerProcess &viewer, const QString &executable,
                        const QStringList &settings)
    {
        if (!viewer.start(executable, QStringList{"QT_QPA_PLATFORM=xcb"} + settings))
            return QStringLiteral("the viewer did not start");
        window = xwindow::find(titlePattern());
        if (window.isEmpty())
            return QStringLiteral("no window with the viewer's title; ") + viewer.fate();
        return QString();
    }

    QString window;

private:
    std::unique_ptr<XvfbServer> server;
};

// The window on an X server with two monitors side by side, the left one at
// scale 1 and the right one at scale 2: it opens on the left one, is made as
// large as that monitor and then moved to fill the right one, as a person
// moves a window from a laptop's screen to a high-density monitor. Qt keeps
// the window's size in device pixels, so on the right monitor it has the
// 512 × 512 logical pixels it opened with. No window manager: xdotool sizes
// and moves the window itself. Makes this process's DISPLAY that server.
class MonitorsViewerWindow : public X11ViewerWindow
{
public:
    MonitorsViewerWindow() : server(2) {}

    QString open(ViewerProcess &viewer, const QString &executable,
                 const QStringList &settings) override
    {
        if (!server.isRunning())
            return server.error();
        qputenv("DISPLAY", server.display().toLatin1());
        const QString scales = QStringLiteral("QT_SCREEN_SCALE_FACTORS=%1=1;%2=2")
                                   .arg(DummyXServer::monitorName(0), DummyXServer::monitorName(1));
        const QString problem = startViewer(viewer, executable, QStringList{scales} + settings);
        if (!problem.isEmpty())
            return problem;
        const QString side = QString::number(DummyXServer::monitorSide);
        xdotool({"windowsize", window, side, side});
        // The viewer must have drawn at the new size, still at scale 1,
        // before it moves.
        const QImage large = xwindow::settledGrab(window);
        if (large.size() != QSize(DummyXServer::monitorSide, DummyXServer::monitorSide) ||
            !xwindow::painted(large))
            return QStringLiteral("the window shows no frame as large as the monitor; ") +
                   viewer.fate();
        const QPoint place(DummyXServer::monitorSide, 0);
        xdotool({"windowmove", window, QString::number(place.x()), QString::number(place.y())});
        if (!QTest::qWaitFor([&] { return xwindow::position(window) == place; }, 10000))
            return QStringLiteral("the window did not move to the second monitor");
        return QString();
    }
    int scale() const override { return 2; }

private:
    DummyXServer server;
};

// The window on a Wayland desktop (weston) with two outputs side by side, of
// scale 1 and 2. It opens on the one of `scale`: weston's desktop shell puts
// a new window on the output under the pointer. On the output of scale 2 the
// window first shows at scale 1 and then takes the output's scale, with no
// change of its logical size. Weston draws its pointer into the output, so
// the pointer rests near the output's bottom right corner, away from the
// window; each click or drag ends there, and no grab is taken before weston
// has drawn the pointer there (and so taken it off the window).
class WestonViewerWindow : public ViewerWindow
{
public:
    explicit WestonViewerWindow(int scale)
        : weston({{outputSize, 1}, {outputSize, 2}}), shown(scale == 2 ? 1 : 0)
    {
    }

    QString open(ViewerProcess &viewer, const QString &executable,
                 const QStringList &settings) override
    {
        if (!weston.isRunning())
            return weston.error();
        if (!weston.showPointer(shown, centre(shown)))
            return QStringLiteral("weston drew no pointer on its output");
        pointer = Pointer::Away;
        if (!viewer.start(executable, weston.clientSettings() + settings, Weston::clientRemovals()))
            return QStringLiteral("the viewer did not start");
        // Weston's pointer is far smaller than a quarter of the output.
        const bool mapped = QTest::qWaitFor(
            [&] {
                const QImage output = weston.grab(shown);
                return output.isNull() ? false : coveredShare(output) > 0.25;
            },
            30000);
        if (!mapped)
            return QStringLiteral("no window on weston's output; ") + viewer.fate() +
                   QStringLiteral("\nweston's log:\n") + weston.log();
        return moveToTheCorner();
    }
    int scale() const override { return weston.scale(shown); }

    QImage grab() override
    {
        const QImage output = clearOutput();
        const QRect frame = windowRect(output);
        if (frame.isEmpty())
            return QImage();
        return output.copy(QRect(origin, QPoint(frame.right() - border, frame.bottom() - border)));
    }

    // Weston's X11 backend reads the pointer in its output window's pixels,
    // device pixels.
    void click(const QPoint &at, int button) override
    {
        const QPoint device = origin + at * scale();
        xdotool(QStringList{"mousemove", "--window", weston.window(shown),
                            QString::number(device.x()), QString::number(device.y()), "click",
                            QString::number(button)} +
                parkingMove());
        pointer = Pointer::Sent;
    }
    void drag(const QPoint &from, const QPoint &to, int button) override
    {
        const QPoint start = origin + from * scale(), end = origin + to * scale();
        const QString output = weston.window(shown);
        xdotool(QStringList{"mousemove", "--window", output, QString::number(start.x()),
                            QString::number(start.y()), "mousedown", QString::number(button),
                            "mousemove", "--window", output, QString::number(end.x()),
                            QString::number(end.y()), "mouseup", QString::number(button)} +
                parkingMove());
        pointer = Pointer::Sent;
    }

    // A client cannot be resized from outside: the pointer drags the
    // decoration's bottom right corner, as a person would.
    QString resize(const QSize &size) override
    {
        for (int attempt = 0;; ++attempt) {
            const QRect frame = windowRect(settledOutput());
            const QSize now = clientSize(frame);
            if (now == size)
                return QString();
            if (attempt == 3)
                return QStringLiteral("the window did not take the size the corner was dragged to");
            const QPoint corner = frame.bottomRight() - QPoint(1, 1);
            const QSize change = (size - now) * scale();
            pressAndMove(corner, corner + QPoint(change.width(), change.height()));
        }
    }

    // Weston cannot ask a client to close: the decoration's close button,
    // the rightmost mark in its title bar, does.
    QString close() override
    {
        const QImage output = settledOutput();
        const QRect frame = windowRect(output);
        const auto dark = [&](int x, int y) { return qGray(output.pixel(x, y)) < 100; };
        const auto column = [&](int x) {
            for (int y = frame.top() + border; y < origin.y() - border; ++y)
                if (dark(x, y))
                    return true;
            return false;
        };
        int right = frame.right() - border;
        while (right > frame.left() && !column(right))
            --right;
        int left = right;
        while (left > frame.left() && column(left - 1))
            --left;
        int top = origin.y(), bottom = frame.top();
        for (int y = frame.top() + border; y < origin.y() - border; ++y)
            for (int x = left; x <= right; ++x)
                if (dark(x, y)) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        if (left == frame.left() || top > bottom)
            return QStringLiteral("no close button in the window's title bar");
        const QPoint button((left + right) / 2, (top + bottom) / 2);
        xdotool({"mousemove", "--window", weston.window(shown), QString::number(button.x()),
                 QString::number(button.y()), "click", "1"});
        pointer = Pointer::Away;
        return QString();
    }

private:
    // Room for the window with its decoration, and for the resize to
    // 640 × 400.
    static constexpr QSize outputSize{720, 600};
    // The viewer's clear colour, 0.2 of full grey, fills the frame's top row.
    static constexpr QRgb clearColour = 0xff333333;

    static void xdotool(const QStringList &arguments) { xwindow::run("xdotool", arguments); }

    QPoint centre(int output) const
    {
        return QPoint(weston.deviceSize(output).width(), weston.deviceSize(output).height()) / 2;
    }

    // Where the pointer rests: near the output's bottom right corner, where
    // no window reaches and the whole pointer shows.
    QPoint parkingSpot() const { return centre(shown) * 2 - QPoint(40, 40) * scale(); }
    QStringList parkingMove() const
    {
        return {"mousemove", "--window", weston.window(shown), QString::number(parkingSpot().x()),
                QString::number(parkingSpot().y())};
    }

    // Whether weston draws the pointer at the parking spot: in the repaint
    // that puts it there, it takes it off the window too.
    bool showsParkedPointer(const QImage &output) const
    {
        const QRect tip = QRect(parkingSpot(), QSize(8, 8) * scale()) & output.rect();
        for (int y = tip.top(); y <= tip.bottom(); ++y)
            for (int x = tip.left(); x <= tip.right(); ++x)
                if (output.pixel(x, y) != Weston::background)
                    return true;
        return false;
    }

    // The output with the pointer parked.
    QImage clearOutput()
    {
        if (pointer == Pointer::Away && weston.movePointer(shown, parkingSpot()))
            pointer = Pointer::Sent;
        if (pointer == Pointer::Sent) {
            // Once only: a weston that draws no pointer would otherwise slow
            // every grab.
            pointer = Pointer::Resting;
            QImage output;
            if (QTest::qWaitFor(
                    [&] {
                        output = weston.grab(shown);
                        return !output.isNull() && showsParkedPointer(output);
                    },
                    10000))
                return output;
        }
        return weston.grab(shown);
    }
    QImage settledOutput()
    {
        return xwindow::settled([this] { return clearOutput(); });
    }

    static double coveredShare(const QImage &output)
    {
        int covered = 0;
        for (int y = 0; y < output.height(); ++y)
            for (int x = 0; x < output.width(); ++x)
                covered += output.pixel(x, y) != Weston::background;
        return double(covered) / (output.width() * output.height());
    }

    // The window with its decoration: the largest connected region that is
    // not the desktop: weston's pointer, drawn where the window is not, must
    // not count as part of it.
    static QRect windowRect(const QImage &output)
    {
        const int width = output.width(), height = output.height();
        const auto desktop = [&](int x, int y) {
            return reinterpret_cast<const QRgb *>(output.constScanLine(y))[x] == Weston::background;
        };
        QVector<bool> seen(width * height, false);
        QVector<QPoint> pending;
        QRect largest;
        int largestArea = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (seen[y * width + x] || desktop(x, y))
                    continue;
                QRect region;
                int area = 0;
                seen[y * width + x] = true;
                pending = {QPoint(x, y)};
                while (!pending.isEmpty()) {
                    const QPoint at = pending.takeLast();
                    region |= QRect(at, QSize(1, 1));
                    ++area;
                    for (const QPoint &step :
                         {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint next = at + step;
                        if (next.x() < 0 || next.y() < 0 || next.x() >= width ||
                            next.y() >= height || seen[next.y() * width + next.x()] ||
                            desktop(next.x(), next.y()))
                            continue;
                        seen[next.y() * width + next.x()] = true;
                        pending << next;
                    }
                }
                if (area > largestArea) {
                    largestArea = area;
                    largest = region;
                }
            }
        return largest;
    }

    // The client area's top left pixel: where the first long run of the
    // clear colour starts with no clear colour above or to its left. Nothing
    // in the decoration is that colour over so many pixels.
    QPoint clientCorner(const QImage &output, const QRect &frame) const
    {
        const int shortest = 128 * scale();
        for (int y = frame.top() + 1; y <= frame.bottom(); ++y)
            for (int x = frame.left() + 1; x <= frame.right(); ++x) {
                if (output.pixel(x, y) != clearColour || output.pixel(x - 1, y) == clearColour ||
                    output.pixel(x, y - 1) == clearColour)
                    continue;
                int run = 0;
                while (x + run <= frame.right() && output.pixel(x + run, y) == clearColour)
                    ++run;
                if (run >= shortest)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }

    QSize clientSize(const QRect &frame) const
    {
        return QSize(frame.right() - border - origin.x() + 1,
                     frame.bottom() - border - origin.y() + 1) /
               scale();
    }

    // Weston chooses where on the output a new window goes, and may leave
    // part of it beyond the output's edge; the title bar drags it to the
    // output's top left corner, where the window and the resize have room.
    QString moveToTheCorner()
    {
        const QPoint corner = QPoint(4, 4) * scale();
        for (int attempt = 0;; ++attempt) {
            const QImage output = settledOutput();
            const QRect frame = windowRect(output);
            const QPoint client = clientCorner(output, frame);
            if (client.x() < 0)
                return QStringLiteral("no client area with the viewer's frame in the window");
            if (frame.topLeft() == corner) {
                origin = client;
                border = client.x() - frame.left();
                return QString();
            }
            if (attempt == 3)
                return QStringLiteral("the window did not follow its title bar to the corner");
            // Between the title bar's left end and its centred title.
            const QPoint grip(client.x() + 64 * scale(), (frame.top() + client.y()) / 2);
            pressAndMove(grip, grip + corner - frame.topLeft());
        }
    }

    // The decoration asks weston to move or resize the window only once it
    // has read the press, so the pointer moves in separate steps after it.
    // Weston follows the pointer from where the button went down; steps it
    // saw before it took over are lost, and the caller drags again from
    // where the window then is.
    void pressAndMove(const QPoint &from, const QPoint &to)
    {
        const QString output = weston.window(shown);
        const auto moveTo = [&](const QPoint &at) {
            xdotool({"mousemove", "--window", output, QString::number(at.x()),
                     QString::number(at.y())});
        };
        moveTo(from);
        xdotool({"mousedown", "1"});
        moveTo((from + to) / 2);
        moveTo(to);
        xdotool({"mouseup", "1"});
        pointer = Pointer::Away;
    }

    Weston weston;
    const int shown;
    // Where the pointer is: anywhere on the output, sent to the parking
    // spot, or resting there as weston draws it.
    enum class Pointer
    {
        Away,
        Sent,
        Resting
    };
    Pointer pointer = Pointer::Away;
    // The client area's top left pixel on the output, and the width of the
    // decoration's border beside and below it.
    QPoint origin;
    int border = 0;
};

#pragma once

#include "StopProcess.h"
#include "XWindow.h"
#include "XvfbServer.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <QtTest>
#include <algorithm>
#include <memory>

// A Wayland desktop for the tests of the real executable: weston with its
// desktop shell and its X11 backend, each output a window of an X server of
// the test's own (Xvfb), side by side from left to right. Outputs are grabbed
// and driven with xdotool like any X window, and no other test's windows
// come in between. Makes this process's DISPLAY that X server, so that
// xdotool and the grabs reach it.
class Weston
{
public:
    struct Output
    {
        QSize size; // logical pixels
        int scale;
    };

    // The desktop's colour where no window is, one that no window shows.
    static constexpr QRgb background = 0xff2060a0;

    explicit Weston(const QVector<Output> &outputs) : outputs(outputs)
    {
        if (!runtimeDir.isValid() || !writeConfig()) {
            problem = QStringLiteral("cannot write weston's configuration");
            return;
        }
        if (!startXServer() || !startCompositor() || !arrangeOutputs())
            return;
    }

    ~Weston()
    {
        stopProcess(compositor);
        xServer.reset();
    }

    bool isRunning() const { return problem.isEmpty(); }
    // Empty while the desktop runs as it should; else what went wrong.
    QString error() const { return problem; }

    // What a client needs in its environment ("NAME=value"), and what it
    // must not have (an X display it would take instead).
    QStringList clientSettings() const
    {
        return {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + socketName,
                "XDG_RUNTIME_DIR=" + runtimeDir.path()};
    }
    static QStringList clientRemovals() { return {"DISPLAY"}; }

    int outputCount() const { return int(outputs.size()); }
    int scale(int output) const { return outputs[output].scale; }
    QSize deviceSize(int output) const { return outputs[output].size * outputs[output].scale; }
    QString window(int output) const { return windows.value(output); }

    // Puts the pointer on `output`, at a point in its device pixels. While a
    // button is down weston grabs the X pointer and keeps it in the output's
    // window, and it lets go only once it has read the release, so the move
    // is repeated until the pointer is where it was sent.
    bool movePointer(int output, const QPoint &at) const
    {
        const QPoint target = QPoint(left(output), 0) + at;
        return QTest::qWaitFor(
            [&] {
                xwindow::run("xdotool", {"mousemove", "--window", window(output),
                                         QString::number(at.x()), QString::number(at.y())});
                return xwindow::pointer() == target;
            },
            10000);
    }

    // Puts the pointer on `output` and waits until weston draws it there.
    // Weston follows the pointer only into an output window it saw the
    // pointer enter, and one made under the pointer sees no entry: the
    // pointer comes from another output each time.
    bool showPointer(int output, const QPoint &at) const
    {
        const int other = (output + 1) % outputCount();
        return QTest::qWaitFor(
            [&] {
                return movePointer(other, QPoint(1, 1)) && movePointer(output, at) &&
                       QTest::qWaitFor([&] { return drawsPointer(grab(output), at); }, 1000);
            },
            10000);
    }

    QImage grab(int output) const { return xwindow::grab(window(output)); }

    // The last lines weston wrote, to tell why a client saw no desktop.
    QString log() const
    {
        QFile file(runtimeDir.filePath("weston.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(12000))
                                              : QString();
    }

private:
    // No idle fade, no panel, no lock screen and no animations: what is on
    // an output is what the clients drew, at once.
    bool writeConfig()
    {
        QFile config(runtimeDir.filePath("weston.ini"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        QString text = QStringLiteral("[core]\n"
                                      "idle-time=0\n"
                                      "[shell]\n"
                                      "background-color=0x%1\n"
                                      "panel-position=none\n"
                                      "locking=false\n"
                                      "animation=none\n"
                                      "close-animation=none\n"
                                      "startup-animation=none\n"
                                      "focus-animation=none\n")
                           .arg(background, 8, 16, QLatin1Char('0'));
        // The X11 backend takes the sections named X1, X2, … in order; their
        // mode is the output's size in logical pixels.
        for (int index = 0; index < outputCount(); ++index)
            text += QStringLiteral("[output]\nname=X%1\nmode=%2x%3\nscale=%4\n")
                        .arg(index + 1)
                        .arg(outputs[index].size.width())
                        .arg(outputs[index].size.height())
                        .arg(outputs[index].scale);
        config.write(text.toLatin1());
        return true;
    }

    bool startXServer()
    {
        QSize screen(0, 0);
        for (int index = 0; index < outputCount(); ++index)
            screen = QSize(screen.width() + deviceSize(index).width(),
                           qMax(screen.height(), deviceSize(index).height()));
        xServer = std::make_unique<XvfbServer>(screen);
        if (!xServer->isRunning()) {
            problem = xServer->error();
            return false;
        }
        xDisplay = xServer->display();
        qputenv("DISPLAY", xDisplay.toLatin1());
        return true;
    }

    bool startCompositor()
    {
        socketName = QStringLiteral("wayland-test");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
        environment.insert("DISPLAY", xDisplay);
        environment.remove("WAYLAND_DISPLAY");
        compositor.setProcessEnvironment(environment);
        compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        compositor.setStandardOutputFile(QProcess::nullDevice());
        compositor.start(QStringLiteral("weston"),
                         {"--backend=x11-backend.so", "--socket=" + socketName,
                          "--config=" + runtimeDir.filePath("weston.ini"),
                          QStringLiteral("--output-count=%1").arg(outputCount()),
                          "--log=" + runtimeDir.filePath("weston.log")});
        if (!compositor.waitForStarted()) {
            problem = QStringLiteral("weston did not start");
            return false;
        }
        return true;
    }

    // Finds each output's window (weston names them "Weston Compositor - X1",
    // … in _NET_WM_NAME alone, which `xdotool search --name` does not read),
    // puts them side by side, and waits until the shell has painted each
    // one's background.
    bool arrangeOutputs()
    {
        const bool found = QTest::qWaitFor(
            [this] {
                if (compositor.state() == QProcess::NotRunning)
                    return true;
                windows = QStringList();
                for (int index = 0; index < outputCount(); ++index)
                    windows << QString();
                const QStringList all =
                    QString::fromLatin1(
                        xwindow::run("xdotool", {"search", "--class", "^Weston Compositor$"}))
                        .split('\n', Qt::SkipEmptyParts);
                for (const QString &candidate : all) {
                    const QString name = QString::fromUtf8(
                        xwindow::run("xdotool", {"getwindowname", candidate}).trimmed());
                    const int index = name.section(" - X", 1).toInt() - 1;
                    if (index >= 0 && index < outputCount())
                        windows[index] = candidate;
                }
                return !windows.contains(QString());
            },
            30000);
        if (!found || compositor.state() == QProcess::NotRunning) {
            problem = QStringLiteral("weston showed no output windows; its log:\n") + log();
            return false;
        }
        for (int index = 0; index < outputCount(); ++index)
            xwindow::run("xdotool",
                         {"windowmove", window(index), QString::number(left(index)), "0"});
        QStringList unpainted;
        const bool painted = QTest::qWaitFor(
            [&] {
                unpainted.clear();
                for (int index = 0; index < outputCount(); ++index) {
                    const QImage shown = grab(index);
                    if (shown.size() != deviceSize(index) || backgroundShare(shown) < 0.9)
                        unpainted << describe(index, shown);
                }
                return unpainted.isEmpty();
            },
            30000);
        if (!painted) {
            problem = QStringLiteral("weston's shell painted no background: ") +
                      unpainted.join(QStringLiteral("; ")) + QStringLiteral("\nweston's log:\n") +
                      log();
            return false;
        }
        return true;
    }

    // Whether the pointer's tip shows at `at` on an empty output.
    static bool drawsPointer(const QImage &shown, const QPoint &at)
    {
        if (shown.isNull())
            return false;
        const QRect tip = QRect(at, QSize(4, 4)) & shown.rect();
        for (int y = tip.top(); y <= tip.bottom(); ++y)
            for (int x = tip.left(); x <= tip.right(); ++x)
                if (shown.pixel(x, y) != background)
                    return true;
        return false;
    }

    // Weston draws its pointer into an output, at first wherever the X
    // pointer happens to be, so no single pixel is sure to show the desktop.
    static double backgroundShare(const QImage &shown)
    {
        if (shown.isNull())
            return 0.0;
        const QImage pixels = shown.convertToFormat(QImage::Format_RGB32);
        qint64 count = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
            count += std::count(line, line + pixels.width(), background);
        }
        return double(count) / (double(pixels.width()) * pixels.height());
    }

    // What an output showed instead of its background, to tell a shell that
    // never came from a window in the way.
    QString describe(int output, const QImage &shown) const
    {
        if (shown.isNull())
            return QStringLiteral("output %1 could not be grabbed").arg(output + 1);
        return QStringLiteral("output %1 shows %2 × %3 pixels (%4 × %5 expected), %6 % of them "
                              "the background")
            .arg(output + 1)
            .arg(shown.width())
            .arg(shown.height())
            .arg(deviceSize(output).width())
            .arg(deviceSize(output).height())
            .arg(100.0 * backgroundShare(shown), 0, 'f', 1);
    }

    // Where the output's window starts on the X screen.
    int left(int output) const
    {
        int x = 0;
        for (int index = 0; index < output; ++index)
            x += deviceSize(index).width();
        return x;
    }

    const QVector<Output> outputs;
    QTemporaryDir runtimeDir;
    std::unique_ptr<XvfbServer> xServer;
    QProcess compositor;
    QString xDisplay;
    QString socketName;
    QStringList windows;
    QString problem;
};

#pragma once

#include "StopProcess.h"
#include "XvfbServer.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// A desk with several monitors, for the tests of what happens when a window
// moves between screens of different scale: an Xorg server with the dummy
// video driver, its outputs DUMMY0, DUMMY1, … set to 1024 × 1024 side by side
// from left to right. Xvfb cannot do this: it has a single output, and Qt
// makes one screen of it. Needs root (Xorg takes a -config path only from
// root), the packages xserver-xorg-core, xserver-xorg-video-dummy and xrandr.
class DummyXServer
{
public:
    static constexpr int monitorSide = 1024;

    explicit DummyXServer(int monitors)
    {
        if (!configDir.isValid() || !writeConfig(monitors)) {
            problem = QStringLiteral("cannot write the Xorg configuration");
            return;
        }
        // -noreset: the server stays the same between clients, so that a
        // client connecting while the previous one leaves never meets a reset.
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(QStringLiteral("Xorg"),
                     {"-config", configDir.filePath("xorg.conf"), "-noreset", "-nolisten", "tcp",
                      "-novtswitch", "-sharevts", "-logfile", configDir.filePath("Xorg.log"),
                      "-displayfd", "1"});
        if (server.waitForStarted())
            displayName = displayWrittenBy(server);
        if (displayName.isEmpty()) {
            problem = QStringLiteral("Xorg did not start: ") + serverLog();
            return;
        }
        if (!arrangeMonitors(monitors))
            problem = QStringLiteral("xrandr could not set up %1 monitors").arg(monitors);
    }

    ~DummyXServer() { stopProcess(server); }

    bool isRunning() const { return problem.isEmpty(); }
    // Empty while the server runs as it should.
    QString error() const { return problem; }
    // ":N", for DISPLAY.
    QString display() const { return displayName; }

    // The name of the monitor `index`, counted from the left, as the driver
    // and Qt's screen list call it.
    static QString monitorName(int index) { return QStringLiteral("DUMMY%1").arg(index); }

    QString serverLog() const
    {
        QFile log(configDir.filePath("Xorg.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000))
                                             : QString();
    }

private:
    bool writeConfig(int monitors)
    {
        QFile config(configDir.filePath("xorg.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // No input hot-plugging: the server's virtual core devices are what
        // XTEST (xdotool) drives.
        config.write(QStringLiteral("Section \"ServerFlags\"\n"
                                    "    Option \"AutoAddDevices\" \"false\"\n"
                                    "    Option \"AutoAddGPU\" \"false\"\n"
                                    "    Option \"DontVTSwitch\" \"true\"\n"
                                    "EndSection\n"
                                    "Section \"Device\"\n"
                                    "    Identifier \"dummy\"\n"
                                    "    Driver \"dummy\"\n"
                                    "    VideoRam 256000\n"
                                    "EndSection\n"
                                    "Section \"Screen\"\n"
                                    "    Identifier \"screen\"\n"
                                    "    Device \"dummy\"\n"
                                    "    DefaultDepth 24\n"
                                    "    SubSection \"Display\"\n"
                                    "        Depth 24\n"
                                    "        Virtual %1 %2\n"
                                    "    EndSubSection\n"
                                    "EndSection\n")
                         .arg(monitors * monitorSide)
                         .arg(monitorSide)
                         .toLatin1());
        return true;
    }

    bool xrandr(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), displayName);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xrandr"), arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    // The driver starts with one 1024 × 768 output; a square mode (the CVT
    // timings of 1024 × 1024 at 60 Hz) is added to each output in use.
    bool arrangeMonitors(int monitors) const
    {
        const QString mode = QStringLiteral("1024x1024");
        if (!xrandr({"--newmode", mode, "85.25", "1024", "1096", "1200", "1376", "1024", "1027",
                     "1037", "1063", "-hsync", "+vsync"}))
            return false;
        QStringList layout;
        for (int index = 0; index < monitors; ++index) {
            if (!xrandr({"--addmode", monitorName(index), mode}))
                return false;
            layout << "--output" << monitorName(index) << "--mode" << mode << "--pos"
                   << QStringLiteral("%1x0").arg(index * monitorSide);
        }
        // The driver reports an output as connected only from the next probe
        // of the outputs on, and Qt makes screens of connected outputs alone;
        // a query probes them.
        return xrandr(layout) && xrandr({"--query"});
    }

    QTemporaryDir configDir;
    QProcess server;
    QString displayName;
    QString problem;
};

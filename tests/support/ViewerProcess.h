#pragma once

#include <QProcess>
#include <QStringList>
#include <QtTest>
#include <X11/Xlib.h>

// The real viewer executable, started as a user starts it. When a test fails,
// what became of the viewer (still running or not, its exit status, what it
// wrote on its error output) is what tells a crash from a slow start.
//
// While the viewer runs, the test holds a connection of its own to the X
// server the viewer shows on: a server started without -noreset (as
// `xvfb-run -a` starts it) resets when its last client leaves, and would
// otherwise reset under a test that looks at the window between two viewers.
class ViewerProcess
{
public:
    ~ViewerProcess() { stop(); }

    // Starts the viewer with `settings` ("NAME=value") added to this
    // process's environment, `removed` variables taken out of it, and
    // `arguments` on its command line.
    bool start(const QString &executable, const QStringList &settings = {},
               const QStringList &removed = {}, const QStringList &arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : removed)
            environment.remove(name);
        for (const QString &setting : settings)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        process.setProcessEnvironment(environment);
        holdDisplay(environment.value(QStringLiteral("DISPLAY")));
        process.setProcessChannelMode(QProcess::SeparateChannels);
        errorOutput.clear();
        handedOut = 0;
        process.start(executable, arguments);
        return process.waitForStarted();
    }

    bool waitForExit(int milliseconds) { return process.waitForFinished(milliseconds); }
    bool exitedWithStatusZero() const
    {
        return process.state() == QProcess::NotRunning &&
               process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // What the viewer wrote on its error output since the last call.
    QByteArray newErrorOutput()
    {
        collectErrorOutput();
        const QByteArray unseen = errorOutput.mid(handedOut);
        handedOut = errorOutput.size();
        return unseen;
    }

    QString fate()
    {
        QString state;
        if (process.state() != QProcess::NotRunning)
            state = QStringLiteral("the viewer is still running");
        else if (process.exitStatus() == QProcess::CrashExit)
            state = QStringLiteral("the viewer crashed");
        else
            state = QStringLiteral("the viewer exited with status %1").arg(process.exitCode());
        collectErrorOutput();
        const QByteArray &said = errorOutput;
        return state + (said.isEmpty() ? QStringLiteral(", and wrote nothing on its error output")
                                       : QStringLiteral("; its error output:\n") +
                                             QString::fromLocal8Bit(said));
    }

    // For a test's cleanup: says what became of the viewer if the test failed.
    void reportIfFailed()
    {
        if (QTest::currentTestFailed())
            qWarning().noquote() << fate();
    }

    // Also lets go of the display, before a server that the test started
    // for the viewer goes away: Xlib ends a process whose connection breaks.
    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        releaseDisplay();
    }

private:
    void collectErrorOutput() { errorOutput += process.readAllStandardError(); }

    void holdDisplay(const QString &name)
    {
        if (name.isEmpty() || name == heldName)
            return;
        releaseDisplay();
        held = XOpenDisplay(name.toLocal8Bit().constData());
        heldName = held ? name : QString();
    }
    void releaseDisplay()
    {
        if (held)
            XCloseDisplay(held);
        held = nullptr;
        heldName.clear();
    }

    Display *held = nullptr;
    QString heldName;

    QProcess process;
    // Everything the viewer wrote on its error output, and how much of it
    // newErrorOutput() has handed out.
    QByteArray errorOutput;
    qsizetype handedOut = 0;
};

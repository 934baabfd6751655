#pragma once

#include "StopProcess.h"

#include <QProcess>
#include <QSize>
#include <QString>

// Reads the display number that an X server started with `-displayfd 1`
// writes on its standard output once it accepts connections: ":N", or an
// empty string when none came within 30 s.
inline QString displayWrittenBy(QProcess &server)
{
    QByteArray written;
    while (!written.contains('\n')) {
        if (!server.waitForReadyRead(30000))
            return QString();
        written += server.readAllStandardOutput();
    }
    return QStringLiteral(":") + QString::fromLatin1(written.trimmed());
}

// An X server of the test's own, so that no other test's window can take the
// input it sends or come between its grabs. It picks a free display itself,
// so that servers of other tests or of other roots on the machine never
// collide with it. -noreset: a server that resets when its last client
// leaves would drop a window the test has not grabbed yet.
class XvfbServer
{
public:
    explicit XvfbServer(const QSize &screen)
    {
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                      QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        displayName = displayWrittenBy(server);
        if (displayName.isEmpty())
            problem = QStringLiteral("Xvfb did not start: ") +
                      QString::fromLocal8Bit(server.readAllStandardError());
    }

    ~XvfbServer() { stopProcess(server); }

    bool isRunning() const { return problem.isEmpty(); }
    // Empty while the server runs; else why it does not.
    QString error() const { return problem; }
    QString display() const { return displayName; }

private:
    QProcess server;
    QString displayName;
    QString problem;
};

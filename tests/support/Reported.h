#pragma once

#include <QByteArray>
#include <QDebug>
#include <QString>

// QtTest cuts a failure's description at 1024 bytes, which would drop the
// end of a server's log, the part that tells why it failed. A report of
// more than one line is written out whole as a warning, and the failure
// itself names its first line.
inline QByteArray reported(const QString &problem)
{
    const int firstLineEnd = problem.indexOf(QLatin1Char('\n'));
    if (firstLineEnd < 0)
        return problem.toLocal8Bit();
    qWarning().noquote() << problem;
    return (problem.left(firstLineEnd) + QStringLiteral(" (the whole report is above)"))
        .toLocal8Bit();
}

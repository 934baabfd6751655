/*
 * Writes text to a stdio stream in the local encoding with a newline added, and gives failures the
 * program's name as a prefix.
 */
#include "cli/Console.h"

#include "cli/CommandLine.h"
#include "cli/OutputFile.h"

#include <QCoreApplication>

void Console::print(std::FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
}

void Console::complain(const QString &what)
{
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + what);
}

void Console::reportMissingOpenGL()
{
    complain(QCoreApplication::translate(
        "Console", "the scene needs OpenGL 3.3 or newer, which this system does not "
                   "offer"));
}

bool Console::open(OutputFile &file)
{
    if (file.open())
        return true;
    // Told as a command line problem, with the hint to ask for help that complain() leaves out.
    print(stderr, CommandLine::errorLine(file.error()));
    return false;
}

#pragma once

#include <QString>
#include <cstdio>

class OutputFile;

// The program's lines on its standard output and standard error.
class Console
{
public:
    static void print(std::FILE *stream, const QString &text);
    // A failure past the command line, which asking for help would not mend:
    // "<program>: <what>" on standard error.
    static void complain(const QString &what);
    static void reportMissingOpenGL();
    // Opens `file`, or says on standard error why it cannot be written.
    static bool open(OutputFile &file);
};

#pragma once

#include <QString>

class BenchmarkRecord;
class OutputFile;
class Widget;

// Orbits the camera for a number of seconds, drawing as fast as the GPU
// can, then prints the table of frame and pass times and writes the whole
// record to a file, JSON or, by the name's suffix, CSV: for --benchmark.
class BenchmarkRun
{
public:
    // No output file when `outputName` is empty.
    BenchmarkRun(Widget &widget, double seconds, const QString &outputName);

    // Shows the window and runs the event loop until the run ends. The
    // program's exit status: 0 once the table is printed and the record
    // written, 2 when the record's file cannot be written at all, 1 when the
    // frames could not be timed or the record not written; each failure said
    // in one line.
    int exec();

private:
    void drawWithoutWaitingForTheDisplay();
    static bool write(const BenchmarkRecord &record, OutputFile &file);

    Widget &widget;
    const double seconds;
    const QString outputName;
};

/*
 * Runs a benchmark on the widget inside the application's event loop and turns its outcome into an
 * exit status. The output file is opened first, then vertical sync is turned off, the benchmark's
 * signals are connected, and the window is shown. Whichever signal ends the run sets the status
 * that exec returns.
 */
#include "cli/BenchmarkRun.h"

#include "app/Widget.h"
#include "cli/BenchmarkRecord.h"
#include "cli/Console.h"
#include "cli/FrameBenchmark.h"
#include "cli/OutputFile.h"

#include <QCoreApplication>
#include <QFileInfo>

BenchmarkRun::BenchmarkRun(Widget &widget, double seconds, const QString &outputName)
    : widget(widget), seconds(seconds), outputName(outputName)
{
}

int BenchmarkRun::exec()
{
    // Opened before anything is measured, so that a bad name does not cost a whole run. It is
    // declared before `run` and outlives it, as the handler for finished uses both by reference.
    OutputFile output(outputName);
    const bool written = !outputName.isEmpty();
    if (written && !Console::open(output))
        return 2;
    // Must come before show(), since a surface format has no effect on a context that already
    // exists.
    drawWithoutWaitingForTheDisplay();
    FrameBenchmark run(widget, seconds);
    QObject::connect(&run, &FrameBenchmark::failed, [] {
        Console::reportMissingOpenGL();
        QCoreApplication::exit(1);
    });
    QObject::connect(&run, &FrameBenchmark::fellShort, [](const QString &why) {
        Console::complain(why);
        QCoreApplication::exit(1);
    });
    QObject::connect(&run, &FrameBenchmark::finished, [&] {
        // Printed before the file is written, so the figures still reach the user if writing
        // fails.
        std::fputs(qPrintable(run.record().table()), stdout);
        if (written && !write(run.record(), output)) {
            Console::complain(output.error());
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::exit(0);
    });
    widget.show();
    return QCoreApplication::exec();
}

// Frames come as fast as the GPU draws them, not at the display's rate.
void BenchmarkRun::drawWithoutWaitingForTheDisplay()
{
    QSurfaceFormat format = widget.format();
    format.setSwapInterval(0);
    widget.setFormat(format);
    // The window's own context swaps the buffers.
    QSurfaceFormat windowFormat = QSurfaceFormat::defaultFormat();
    windowFormat.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(windowFormat);
}

bool BenchmarkRun::write(const BenchmarkRecord &record, OutputFile &file)
{
    // Only the last suffix counts, in any case: "run.CSV" gives CSV, and "run.csv.txt" or a name
    // without a suffix gives JSON.
    const bool csv =
        QFileInfo(file.fileName()).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    const bool written = csv ? record.writeCsv(file.device()) : record.writeJson(file.device());
    return written ? file.commit()
                   : file.abandon(
                         QCoreApplication::translate("BenchmarkRun", "the record was cut short"));
}

#include "app/CommandLine.h"
#include "app/FrameBenchmark.h"
#include "app/Widget.h"
#include "cli/FrameCapture.h"
#include "cli/HeldMessages.h"
#include "cli/OutputFile.h"
#include "render/FramebufferLimit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

// Read by the drivers of hybrid-graphics machines on Windows to run the program
// on the discrete GPU; without effect elsewhere.
extern "C" {
Q_DECL_EXPORT std::int32_t NvOptimusEnablement = 1;
Q_DECL_EXPORT std::int32_t AmdPowerXpressRequestHighPerformance = 1;
}

namespace {

// Every size of the icon in the resource tree, so that the window system
// picks the one that fits its title bar, task bar or switcher.
QIcon applicationIcon()
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/Assets/Icons"));
    for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}

void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("stencil-outlining"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VIEWER_VERSION));
}

void print(FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
}

// A failure past the command line, which asking for help would not mend.
void complain(const QString &what)
{
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + what);
}

int answer(const CommandLine &commandLine)
{
    if (commandLine.run() == CommandLine::Run::Version)
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion());
    else
        std::fputs(qPrintable(commandLine.helpText(commandLine.run() ==
                                                   CommandLine::Run::HelpAll)),
                   stdout);
    return 0;
}

// Help and the version need no window system; the usage line takes the
// program's name from a core application.
int answerHelpOrVersion(int argc, char *argv[], const CommandLine &commandLine)
{
    QCoreApplication application(argc, argv);
    return answer(commandLine);
}

// Qt's platform plugin aborts with several lines where the window system
// cannot be reached (no display): the program says so in one.
std::unique_ptr<QApplication> connectToWindowSystem(int &argc, char *argv[])
{
    const HeldMessages platformSays(QStringLiteral("cannot open a window"));
    return std::make_unique<QApplication>(argc, argv);
}

// Opened before any window, so that a name that cannot be written stops the
// program at once.
bool openOutput(OutputFile &file)
{
    if (file.open())
        return true;
    print(stderr, CommandLine::errorLine(file.error()));
    return false;
}

// A window larger than the driver draws would show nothing, or capture a
// black picture: such a size is refused before the window is shown. The
// framebuffers made to find out leave Qt's lines about them behind.
bool fitsTheDriver(const Widget &widget, const QSize &size)
{
    // The widget takes its screen's pixel ratio only once it is shown.
    const QSize device = size * widget.screen()->devicePixelRatio();
    HeldMessages qtSays(QStringLiteral("cannot draw"));
    const QString shortfall = FramebufferLimit::shortfall(device, widget.format());
    if (shortfall.isEmpty())
        return true;
    qtSays.drop();
    complain(QStringLiteral("cannot draw a window of %1x%2 here: %3")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(shortfall));
    return false;
}

void reportMissingOpenGL()
{
    complain(QStringLiteral("the scene needs OpenGL 3.3 or newer, which this system does not "
                            "offer"));
}

int capture(Widget &widget, const CommandLine::Settings &settings)
{
    OutputFile file(settings.captureFile);
    if (!openOutput(file))
        return 2;
    FrameCapture frame(widget);
    if (!widget.showsScene()) {
        reportMissingOpenGL();
        return 1;
    }
    if (!frame.isDrawn() || !frame.write(file, settings.captureFormat)) {
        complain(frame.error());
        return 1;
    }
    return 0;
}

bool writeRecord(const BenchmarkRecord &record, OutputFile &file)
{
    const bool csv =
        QFileInfo(file.fileName()).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    const bool written = csv ? record.writeCsv(file.device()) : record.writeJson(file.device());
    return written ? file.commit() : file.abandon(QStringLiteral("the record was cut short"));
}

// Frames come as fast as the GPU draws them, not at the display's rate.
void drawWithoutWaitingForTheDisplay(Widget &widget)
{
    QSurfaceFormat format = widget.format();
    format.setSwapInterval(0);
    widget.setFormat(format);
    // The window's own context swaps the buffers.
    QSurfaceFormat windowFormat = QSurfaceFormat::defaultFormat();
    windowFormat.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(windowFormat);
}

int benchmark(QApplication &application, Widget &widget, const CommandLine::Settings &settings)
{
    OutputFile output(settings.benchmarkOutput);
    if (!settings.benchmarkOutput.isEmpty() && !openOutput(output))
        return 2;
    drawWithoutWaitingForTheDisplay(widget);
    FrameBenchmark run(widget, settings.benchmarkSeconds);
    QObject::connect(&run, &FrameBenchmark::failed, &application, [&] {
        reportMissingOpenGL();
        application.exit(1);
    });
    QObject::connect(&run, &FrameBenchmark::fellShort, &application, [&](const QString &why) {
        complain(why);
        application.exit(1);
    });
    QObject::connect(&run, &FrameBenchmark::finished, &application, [&] {
        std::fputs(qPrintable(run.record().table()), stdout);
        if (!settings.benchmarkOutput.isEmpty() && !writeRecord(run.record(), output)) {
            complain(output.error());
            application.exit(1);
            return;
        }
        application.exit(0);
    });
    widget.show();
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    describeApplication();
    CommandLine commandLine;
    if (!commandLine.parse(argc, argv)) {
        print(stderr, commandLine.error());
        return 2;
    }
    const CommandLine::Run run = commandLine.run();
    if (run == CommandLine::Run::Help || run == CommandLine::Run::HelpAll ||
        run == CommandLine::Run::Version)
        return answerHelpOrVersion(argc, argv, commandLine);

    Widget::prepareApplicationFormat();
    const std::unique_ptr<QApplication> application = connectToWindowSystem(argc, argv);
    // Wayland compositors match the window to the installed desktop entry by
    // this name, and take the icon from there.
    QGuiApplication::setDesktopFileName(QStringLiteral(VIEWER_APP_ID));
    QApplication::setWindowIcon(applicationIcon());

    const CommandLine::Settings &settings = commandLine.settings();
    Widget widget;
    widget.setFormat(Widget::requestedFormat());
    if (!fitsTheDriver(widget, settings.size))
        return 1;
    widget.resize(settings.size);
    widget.showView(settings.view);
    widget.selectObject(settings.houseSelected);
    widget.setOutlineStyle(settings.outline);

    if (run == CommandLine::Run::Capture)
        return capture(widget, settings);
    if (run == CommandLine::Run::Benchmark)
        return benchmark(*application, widget, settings);
    widget.show();
    return application->exec();
}

#include "app/Widget.h"
#include "cli/BenchmarkRun.h"
#include "cli/CaptureRun.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/FrameCapture.h"
#include "cli/HeldMessages.h"
#include "cli/ModelArgument.h"
#include "model/ImportWorker.h"
#include "render/FramebufferLimit.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QScreen>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

int answer(const CommandLine &commandLine)
{
    if (commandLine.run() == CommandLine::Run::Version)
        Console::print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                                   QCoreApplication::applicationVersion());
    else
        std::fputs(qPrintable(commandLine.helpText(commandLine.run() == CommandLine::Run::HelpAll)),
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
    Console::complain(QStringLiteral("cannot draw a window of %1x%2 here: %3")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(shortfall));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // The child that reads a model file for the viewer: no command line of
    // the user's, no application object, nothing of Qt's options.
    if (argc == 3 && std::strcmp(argv[1], ImportWorker::argument) == 0)
        return ImportWorker::run(argv[2]);

    describeApplication();
    CommandLine commandLine;
    if (!commandLine.parse(argc, argv)) {
        Console::print(stderr, commandLine.error());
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
    if (settings.label && settings.modelFile.isEmpty())
        widget.writeLabel(*settings.label);
    widget.setOutlineStyle(settings.outline);
    const bool runEndsByItself =
        run == CommandLine::Run::Capture || run == CommandLine::Run::Benchmark;
    // A capture's context is made, off the screen, while the child reads the
    // model; a benchmark's window is shown on the screen once it is read.
    const auto meanwhile = [&] {
        if (run == CommandLine::Run::Capture)
            FrameCapture::showOffScreen(widget);
    };
    if (runEndsByItself && !settings.modelFile.isEmpty() &&
        !ModelArgument::showBeforeRun(widget, settings, meanwhile))
        return 2;

    if (run == CommandLine::Run::Capture)
        return CaptureRun(widget, settings.captureFile, settings.captureFormat).exec();
    if (run == CommandLine::Run::Benchmark)
        return BenchmarkRun(widget, settings.benchmarkSeconds, settings.benchmarkOutput).exec();
    widget.show();
    // The window shows the scene at once, and the model once it is read.
    if (!settings.modelFile.isEmpty())
        widget.openModel(settings.modelFile, settings.selection, settings.label);
    return application->exec();
}

#include "app/InterfaceLanguage.h"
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
#include <QLocale>
#include <QScreen>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// --lang is read by hand, before the options: the parser's own lines and the
// options' descriptions are translated as they are made.
InterfaceLanguage::Language chosenLanguage(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return InterfaceLanguage::chosen(arguments, QLocale::system().uiLanguages());
}

// Help, the version and a mistake on the command line need no window system.
// They are written under a core application, which carries the translators
// and gives the usage line the program's name; the arguments are read again
// there, as they were before the application took its own out of `argv`.
int answerAlone(int argc, char *argv[], InterfaceLanguage &language)
{
    std::vector<char *> given(argv, argv + argc);
    QCoreApplication application(argc, argv);
    language.install();
    CommandLine commandLine;
    if (!commandLine.parse(int(given.size()), given.data())) {
        Console::print(stderr, commandLine.error());
        return 2;
    }
    return answer(commandLine);
}

// Qt's platform plugin aborts with several lines where the window system
// cannot be reached (no display): the program says so in one, translated
// without the application object that could not be made.
std::unique_ptr<QApplication> connectToWindowSystem(int &argc, char *argv[],
                                                    const InterfaceLanguage &language)
{
    const HeldMessages platformSays(
        language.translated("main", QT_TRANSLATE_NOOP("main", "cannot open a window")));
    return std::make_unique<QApplication>(argc, argv);
}

// A window larger than the driver draws would show nothing, or capture a
// black picture: such a size is refused before the window is shown. The
// framebuffers made to find out leave Qt's lines about them behind.
bool fitsTheDriver(const Widget &widget, const QSize &size)
{
    // The widget takes its screen's pixel ratio only once it is shown.
    const QSize device = size * widget.screen()->devicePixelRatio();
    HeldMessages qtSays(QCoreApplication::translate("main", "cannot draw"));
    const QString shortfall = FramebufferLimit::shortfall(device, widget.format());
    if (shortfall.isEmpty())
        return true;
    qtSays.drop();
    Console::complain(QCoreApplication::translate("main", "cannot draw a window of %1x%2 here: %3")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(shortfall));
    return false;
}

// The child speaks the viewer's language, which the viewer hands on in
// LANGUAGE: its lines are the viewer's messages.
int runImportWorker(int &argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    InterfaceLanguage language(InterfaceLanguage::ofSystem(QLocale::system().uiLanguages()));
    language.install();
    return ImportWorker::run(argv[2]);
}

} // namespace

int main(int argc, char *argv[])
{
    // The child that reads a model file for the viewer: no command line of
    // the user's, no application object, nothing of Qt's options.
    if (argc == 3 && std::strcmp(argv[1], ImportWorker::argument) == 0)
        return runImportWorker(argc, argv);

    describeApplication();
    InterfaceLanguage language(chosenLanguage(argc, argv));
    // Read once without any application object, so that a run which opens a
    // window makes just the one it needs.
    CommandLine commandLine;
    const bool understood = commandLine.parse(argc, argv);
    const CommandLine::Run run = commandLine.run();
    if (!understood || run == CommandLine::Run::Help || run == CommandLine::Run::HelpAll ||
        run == CommandLine::Run::Version)
        return answerAlone(argc, argv, language);

    Widget::prepareApplicationFormat();
    const std::unique_ptr<QApplication> application = connectToWindowSystem(argc, argv, language);
    language.install();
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

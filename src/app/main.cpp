#include "app/CommandLine.h"
#include "app/FrameBenchmark.h"
#include "app/Widget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSaveFile>
#include <QTextStream>
#include <cstdint>
#include <cstdio>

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

QString cannotWrite(const QFileDevice &file)
{
    return QStringLiteral("cannot write \"%1\": %2").arg(file.fileName(), file.errorString());
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}

int answer(CommandLine::Run run)
{
    if (run == CommandLine::Run::Version)
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion());
    else
        std::fputs(qPrintable(CommandLine().helpText()), stdout);
    return 0;
}

// --help and --version need no window system, so they are answered by a
// core application, which leaves Qt's window-system options unread.
int answerHelpOrVersion(int argc, char *argv[], CommandLine::Run run)
{
    QCoreApplication application(argc, argv);
    describeApplication();
    return answer(run);
}

// Opened before any window, so that a path that cannot be written stops the
// program at once; written only when everything it holds is ready, so that a
// failure leaves no half-written file.
bool openOutput(QSaveFile &file)
{
    if (file.open(QIODevice::WriteOnly))
        return true;
    print(stderr, CommandLine::errorLine(cannotWrite(file)));
    return false;
}

void reportMissingOpenGL()
{
    complain(QStringLiteral("the scene needs OpenGL 3.3 or newer, which this system does not "
                            "offer"));
}

int capture(Widget &widget, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!openOutput(file))
        return 2;
    // The window exists for its context but never reaches the screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    const QImage frame = widget.grabFramebuffer();
    if (!widget.showsScene()) {
        reportMissingOpenGL();
        return 1;
    }
    // What the window shows, which has no alpha of its own.
    if (!frame.convertToFormat(QImage::Format_RGB32).save(&file, "PNG") || !file.commit()) {
        complain(cannotWrite(file));
        return 1;
    }
    return 0;
}

bool writeRecord(const BenchmarkRecord &record, QSaveFile &file)
{
    const bool csv =
        QFileInfo(file.fileName()).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    const bool written = csv ? record.writeCsv(file) : record.writeJson(file);
    return written && file.commit();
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
    QSaveFile output(settings.benchmarkOutput);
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
            complain(cannotWrite(output));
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
    const CommandLine::Run answered = CommandLine::answeredAlone(argumentsOf(argc, argv));
    if (answered != CommandLine::Run::Window)
        return answerHelpOrVersion(argc, argv, answered);

    Widget::prepareApplicationFormat();
    QApplication application(argc, argv);
    describeApplication();
    CommandLine commandLine;
    if (!commandLine.parse(QCoreApplication::arguments())) {
        print(stderr, commandLine.error());
        return 2;
    }
    // Wayland compositors match the window to the installed desktop entry by
    // this name, and take the icon from there.
    QGuiApplication::setDesktopFileName(QStringLiteral(VIEWER_APP_ID));
    QApplication::setWindowIcon(applicationIcon());

    const CommandLine::Settings &settings = commandLine.settings();
    Widget widget;
    widget.setFormat(Widget::requestedFormat());
    widget.resize(settings.size);
    widget.showView(settings.view);
    widget.selectObject(settings.houseSelected);
    widget.setOutlineStyle(settings.outline);

    switch (commandLine.run()) {
    case CommandLine::Run::Capture:
        return capture(widget, settings.captureFile);
    case CommandLine::Run::Benchmark:
        return benchmark(application, widget, settings);
    case CommandLine::Run::Help:
    case CommandLine::Run::Version:
        return answer(commandLine.run());
    case CommandLine::Run::Window:
        break;
    }
    widget.show();
    return application.exec();
}

#pragma once

#include "render/OutlineStyle.h"
#include "render/PassView.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The viewer's options, read with Qt's own parser: the model file to show
// instead of the built-in scene, how the window starts (view, selection,
// size), and the two runs that end by themselves, a
// capture of one frame to an image file and a benchmark. They are read before
// any application object exists, so that a mistake is told without a window
// system; Qt's own options (-platform, …) are taken and left to Qt.
class CommandLine
{
public:
    enum class Run
    {
        Window,
        Capture,
        Benchmark,
        Help,
        HelpAll, // with Qt's own options
        Version
    };

    struct Settings
    {
        PassView view = PassView::Frame;
        // A model to open instead of the built-in scene; empty for none.
        QString modelFile;
        // For the built-in scene; a model's object is found by `selection`.
        bool houseSelected = true;
        // --select as given: an object's name or number in a model, empty
        // when not given (the model's first object).
        QString selection;
        // --label: what the selected object's first label says instead of its own.
        std::optional<QString> label;
        QSize size{512, 512};
        OutlineStyle outline;
        QString captureFile;
        QByteArray captureFormat; // Qt's name of the image format, by the file's suffix
        double benchmarkSeconds = 10.0;
        QString benchmarkOutput;
    };

    // The largest window side the options take, in logical pixels.
    static constexpr int maximumSide = 16384;

    CommandLine();

    // Help, HelpAll or Version when the arguments ask for one of them (the
    // first asked), which is answered whatever else the arguments hold;
    // Window otherwise.
    static Run answeredAlone(const QStringList &arguments);

    // False when the arguments are not understood; error() then says why.
    bool parse(const QStringList &arguments);
    // The process's own arguments, each of which must read back as the same
    // bytes: a file name in another encoding would be written under another name.
    bool parse(int argc, char *argv[]);
    Run run() const { return chosenRun; }
    const Settings &settings() const { return chosen; }
    // One line naming the problem, with the hint to ask for help.
    QString error() const { return problem; }
    QString helpText(bool withQtOptions = false) const;

    // A view by name ("frame", …, "field") or number (1 to 6).
    static bool parseView(const QString &text, PassView *view);
    // The names the options give a view ("frame", …) and an outline method
    // ("shell", "screen").
    static QString viewName(PassView view);
    static QString outlineMethodName(OutlineMethod method);
    // "shell", "screen" or "split" (both, side by side) into `style`.
    static bool parseOutline(const QString &text, OutlineStyle *style);
    // "WxH" with both sides from 1 to maximumSide.
    static bool parseSize(const QString &text, QSize *size);
    // The image format a file name asks for by its suffix, PNG when it has
    // none; empty when Qt writes no such format.
    static QByteArray imageFormatFor(const QString &fileName);
    // How every problem with the command line is told: one line, with the
    // program's name and the hint to ask for help.
    static QString errorLine(const QString &what);

private:
    static QStringList withBenchmarkLength(const QStringList &arguments);
    void describeOptions(QCommandLineParser &described) const;
    bool readSettings();
    bool readSelection();
    bool fail(const QString &what);

    QCommandLineParser parser;
    const QCommandLineOption helpOption;
    const QCommandLineOption helpAllOption;
    const QCommandLineOption versionOption;
    const QCommandLineOption viewOption;
    const QCommandLineOption selectOption;
    const QCommandLineOption labelOption;
    const QCommandLineOption sizeOption;
    const QCommandLineOption outlineOption;
    const QCommandLineOption outlineWidthOption;
    const QCommandLineOption captureOption;
    const QCommandLineOption benchmarkOption;
    const QCommandLineOption benchmarkOutputOption;
    const QCommandLineOption langOption;
    Run chosenRun = Run::Window;
    Settings chosen;
    QString problem;
};

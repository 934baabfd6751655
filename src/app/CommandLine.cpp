/*
 * Turns the program's arguments into one kind of run and its settings, or into a one-line error.
 * The constructor declares the options with their defaults to Qt's parser; parse() then fills in a
 * left-out benchmark length, lets Qt split the arguments, looks for help and version, and hands
 * the rest to readSettings(). The static parse functions there each check one value and return
 * false for text they refuse. A refusal ends in fail(), which stores the message and makes parse()
 * return false. The results sit in chosenRun, chosen and problem, to be read only after parse()
 * has returned.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The order is part of the meaning: parseView() takes a name's index plus one as the view's
// number, and viewName() goes back by subtracting Frame. A new name has to go where its view
// stands in PassViews::View.
const QStringList viewNames = {QStringLiteral("frame"), QStringLiteral("stencil"),
                               QStringLiteral("shell"), QStringLiteral("band"),
                               QStringLiteral("pick"),  QStringLiteral("field")};

// Shared by the option's declaration and by withBenchmarkLength(), which looks for the same word
// in the raw arguments.
const QString benchmarkName = QStringLiteral("benchmark");
// Kept as text because it is put among the arguments before Qt parses them; it then passes the
// same checks as a typed length.
const QString defaultBenchmarkSeconds = QStringLiteral("10");

// The longest benchmark the options take: a day.
constexpr double maximumBenchmarkSeconds = 86400.0;

bool isNumber(const QString &text)
{
    bool number = false;
    text.toDouble(&number);
    return number;
}

} // namespace

CommandLine::CommandLine()
    : viewOption(QStringLiteral("view"),
                 QStringLiteral("Start showing <view>: frame, stencil, shell, band, pick or "
                                "field, or its key, 1 to 6."),
                 QStringLiteral("view"), QStringLiteral("frame")),
      selectOption(QStringLiteral("select"),
                   QStringLiteral("Start with <object> selected: house or tree."),
                   QStringLiteral("object"), QStringLiteral("house")),
      sizeOption(QStringLiteral("size"),
                 QStringLiteral("Open the window <W>x<H> logical pixels large "
                                "(each from 1 to %1).")
                     .arg(maximumSide),
                 QStringLiteral("WxH"), QStringLiteral("512x512")),
      outlineOption(QStringLiteral("outline"),
                    QStringLiteral("Outline the selected object with <method>: shell (the "
                                   "stencil shell), screen (screen-space, of constant width) "
                                   "or split (both, side by side)."),
                    QStringLiteral("method"), QStringLiteral("shell")),
      outlineWidthOption(QStringLiteral("outline-width"),
                         QStringLiteral("Make the screen-space outline <pixels> logical pixels "
                                        "wide (from %1 to %2).")
                             .arg(ScreenSpaceOutline::minimumWidth)
                             .arg(ScreenSpaceOutline::maximumWidth),
                         QStringLiteral("pixels"),
                         QString::number(ScreenSpaceOutline::defaultWidth)),
      captureOption(QStringLiteral("capture"),
                    QStringLiteral("Draw one frame, write it to <file> as PNG and exit, "
                                   "with no window on the screen."),
                    QStringLiteral("file")),
      benchmarkOption(benchmarkName,
                      QStringLiteral("Orbit the camera for <seconds> (10 if left out) after a "
                                     "warm-up, drawing as fast as possible, then print frame "
                                     "and per-pass GPU times and exit."),
                      QStringLiteral("seconds")),
      benchmarkOutputOption(QStringLiteral("benchmark-output"),
                            QStringLiteral("With --benchmark, also write every frame's times "
                                           "to <file>, as JSON or, for a .csv name, CSV."),
                            QStringLiteral("file"))
{
    parser.setApplicationDescription(
        QStringLiteral("Shows a house and a spruce tree under one light; the one you click "
                       "gets an orange outline, drawn with the stencil buffer, and three "
                       "lines of greeting text."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({viewOption, selectOption, sizeOption, outlineOption, outlineWidthOption,
                       captureOption, benchmarkOption, benchmarkOutputOption});
}

// The first help or version flag wins, so "-v -h" gives Version. The program's name is skipped,
// and the search ends at "--", after which arguments are no longer options. Run::Window means that
// neither was found.
CommandLine::Run CommandLine::answeredAlone(const QStringList &arguments)
{
    static const QStringList help = {QStringLiteral("-h"), QStringLiteral("--help"),
                                     QStringLiteral("--help-all")};
    static const QStringList version = {QStringLiteral("-v"), QStringLiteral("--version")};
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (help.contains(argument))
            return Run::Help;
        if (version.contains(argument))
            return Run::Version;
    }
    return Run::Window;
}

// Returns true for help and version without reading any settings, so chosen means something only
// for the other runs.
bool CommandLine::parse(const QStringList &arguments)
{
    // parse(), unlike process(), neither prints nor exits, which leaves errors and help to the
    // caller. It comes first, so an unknown option is refused even beside --help.
    if (!parser.parse(withBenchmarkLength(arguments))) {
        QString text = parser.errorText();
        // errorLine() adds " (try --help)" straight after the text, and a full stop before it
        // would read badly.
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return fail(text);
    }
    chosenRun = answeredAlone(arguments);
    if (chosenRun != Run::Window)
        return true;
    // Checked only after help and version, so that a stray argument beside --help does not hide
    // the help.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"")
                        .arg(parser.positionalArguments().constFirst()));
    return readSettings();
}

// The benchmark's length may be left out, which Qt's parser cannot express:
// a bare --benchmark gets the default length here. What follows it is its
// length when it is a number, negative ones included (so that they are
// refused as lengths, not taken for options), or no option at all.
QStringList CommandLine::withBenchmarkLength(const QStringList &arguments)
{
    // For example, "--benchmark --size 640x480" becomes "--benchmark 10 --size 640x480", while
    // "--benchmark -5" stays as it is.
    QStringList completed;
    for (int index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        // Copies the "--" and everything after it unchanged: a --benchmark there is a positional
        // argument and must gain no length.
        if (argument == QLatin1String("--"))
            return completed + arguments.mid(index);
        completed << argument;
        // Only the bare option matches; "--benchmark=20" carries its length and passes through.
        if (index == 0 || argument != QLatin1String("--") + benchmarkName)
            continue;
        // The bounds test has to come first, as --benchmark may be the last argument; it then gets
        // the default.
        const bool lengthFollows =
            index + 1 < arguments.size() &&
            (isNumber(arguments[index + 1]) || !arguments[index + 1].startsWith(QLatin1Char('-')));
        if (!lengthFollows)
            completed << defaultBenchmarkSeconds;
    }
    return completed;
}

// Checks defaults and typed values alike and stops at the first refusal. Fields are stored along
// the way, so after a false return chosen may be partly filled.
bool CommandLine::readSettings()
{
    if (!parseView(parser.value(viewOption), &chosen.view))
        return fail(QStringLiteral("--view takes frame, stencil, shell, band, pick, field or "
                                   "1 to 6, not \"%1\"")
                        .arg(parser.value(viewOption)));
    const QString object = parser.value(selectOption);
    if (object != QLatin1String("house") && object != QLatin1String("tree"))
        return fail(QStringLiteral("--select takes house or tree, not \"%1\"").arg(object));
    chosen.houseSelected = object == QLatin1String("house");
    if (!parseSize(parser.value(sizeOption), &chosen.size))
        return fail(QStringLiteral("--size takes WxH with each side from 1 to %1, not \"%2\"")
                        .arg(maximumSide)
                        .arg(parser.value(sizeOption)));
    if (!parseOutline(parser.value(outlineOption), &chosen.outline))
        return fail(QStringLiteral("--outline takes shell, screen or split, not \"%1\"")
                        .arg(parser.value(outlineOption)));
    bool number = false;
    const int width = parser.value(outlineWidthOption).toInt(&number);
    if (!number || width < ScreenSpaceOutline::minimumWidth ||
        width > ScreenSpaceOutline::maximumWidth)
        return fail(QStringLiteral("--outline-width takes a whole number of pixels from %1 to "
                                   "%2, not \"%3\"")
                        .arg(ScreenSpaceOutline::minimumWidth)
                        .arg(ScreenSpaceOutline::maximumWidth)
                        .arg(parser.value(outlineWidthOption)));
    chosen.outline.width = width;

    // isSet() tells a given option from a left-out one; these have no default that value() could
    // fall back on.
    const bool capture = parser.isSet(captureOption);
    const bool benchmark = parser.isSet(benchmarkOption);
    if (capture && benchmark)
        return fail(QStringLiteral("--capture and --benchmark cannot run together"));
    if (parser.isSet(benchmarkOutputOption) && !benchmark)
        return fail(QStringLiteral("--benchmark-output needs --benchmark"));
    if (capture) {
        chosen.captureFile = parser.value(captureOption);
        if (chosen.captureFile.isEmpty())
            return fail(QStringLiteral("--capture needs a file name"));
        chosenRun = Run::Capture;
    }
    if (benchmark) {
        const QString text = parser.value(benchmarkOption);
        bool number = false;
        const double seconds = text.toDouble(&number);
        // The test for finiteness is needed for NaN, which compares false with both bounds and
        // would otherwise pass. 0 is refused, 0.5 and 86400 are accepted.
        if (!number || !std::isfinite(seconds) || seconds <= 0.0 ||
            seconds > maximumBenchmarkSeconds)
            return fail(QStringLiteral("--benchmark takes a number of seconds above 0 and up to "
                                       "%1, not \"%2\"")
                            .arg(maximumBenchmarkSeconds)
                            .arg(text));
        chosen.benchmarkSeconds = seconds;
        chosen.benchmarkOutput = parser.value(benchmarkOutputOption);
        // A left-out option also gives an empty name, which is allowed; only an option given with
        // an empty name is refused.
        if (parser.isSet(benchmarkOutputOption) && chosen.benchmarkOutput.isEmpty())
            return fail(QStringLiteral("--benchmark-output needs a file name"));
        chosenRun = Run::Benchmark;
    }
    return true;
}

// "split" sets the method to Shell as well as the split flag. The width is left alone, since
// readSettings() sets it separately.
bool CommandLine::parseOutline(const QString &text, OutlineStyle *style)
{
    const bool screen = text == outlineMethodName(OutlineMethod::ScreenSpace);
    const bool split = text == QLatin1String("split");
    if (!screen && !split && text != outlineMethodName(OutlineMethod::Shell))
        return false;
    style->method = screen ? OutlineMethod::ScreenSpace : OutlineMethod::Shell;
    style->split = split;
    return true;
}

bool CommandLine::parseView(const QString &text, PassViews::View *view)
{
    // indexOf() gives -1 for an unknown name, hence 0 here, and the text is then tried as a
    // number. "band" is at index 3 and gives 4, the same as typing "4".
    int number = viewNames.indexOf(text) + 1;
    if (number == 0) {
        bool isInteger = false;
        number = text.toInt(&isInteger);
        if (!isInteger)
            return false;
    }
    if (number < int(PassViews::View::Frame) || number > int(PassViews::View::DistanceField))
        return false;
    *view = PassViews::View(number);
    return true;
}

// The view must lie between Frame and DistanceField, since at() does not accept an index outside
// the list.
QString CommandLine::viewName(PassViews::View view)
{
    return viewNames.at(int(view) - int(PassViews::View::Frame));
}

// parseOutline() compares against these names, so a change here also changes what --outline
// accepts.
QString CommandLine::outlineMethodName(OutlineMethod method)
{
    return method == OutlineMethod::ScreenSpace ? QStringLiteral("screen")
                                                : QStringLiteral("shell");
}

bool CommandLine::parseSize(const QString &text, QSize *size)
{
    // "640x480" gives two sides. "640" gives one and "1x2x3" three, both refused; "x480" gives
    // two, but its empty width fails toInt().
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() != 2)
        return false;
    bool widthRead = false;
    bool heightRead = false;
    const int width = sides[0].toInt(&widthRead);
    const int height = sides[1].toInt(&heightRead);
    if (!widthRead || !heightRead || width < 1 || height < 1 || width > maximumSide ||
        height > maximumSide)
        return false;
    *size = QSize(width, height);
    return true;
}

QString CommandLine::errorLine(const QString &what)
{
    return QCoreApplication::applicationName() + QStringLiteral(": ") + what +
           QStringLiteral(" (try --help)");
}

// Always returns false, so that a check can store its message and leave in one statement.
bool CommandLine::fail(const QString &what)
{
    problem = errorLine(what);
    return false;
}

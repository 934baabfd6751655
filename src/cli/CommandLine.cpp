/*
 * Turns the program's arguments into settings and a kind of run, or into one line saying what is
 * wrong with them. A parse first looks for help and version requests, then fills in a benchmark
 * length left out, lets Qt's parser sort the words into options and values, and checks those
 * values one by one. Results gather in chosen and chosenRun. The first failure stores its line in
 * problem and ends the parse with false, which leaves chosen partly filled, so the settings count
 * only after a parse that returned true.
 */
#include "cli/CommandLine.h"

#include "app/InterfaceLanguage.h"
#include "cli/QtOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <cmath>

namespace {

// The position is the meaning: parseView turns an index plus 1 into a PassView, and viewName goes
// the other way. The names must therefore stay in the order of the enumerators from Frame to
// DistanceField.
const QStringList viewNames = {QStringLiteral("frame"), QStringLiteral("stencil"),
                               QStringLiteral("shell"), QStringLiteral("band"),
                               QStringLiteral("pick"),  QStringLiteral("field")};

// Used both to declare the option and to find it in withBenchmarkLength, which must look for the
// same word.
const QString benchmarkName = QStringLiteral("benchmark");
// Text rather than a number, because it is put among the arguments as if the user had typed it and
// then goes through the same checks.
const QString defaultBenchmarkSeconds = QStringLiteral("10");

// The longest benchmark the options take: a day.
constexpr double maximumBenchmarkSeconds = 86400.0;

// True for negative numbers too, which is how withBenchmarkLength tells "-5" from an option.
bool isNumber(const QString &text)
{
    bool number = false;
    text.toDouble(&number);
    return number;
}

// An option's name as written, with one or two leading dashes: options are
// read as words after a single dash too, as Qt's own are.
QString optionName(const QString &argument)
{
    // The two-dash test has to come first, since such an argument also starts with a single dash.
    // An argument without a dash gives a null string, which matches no option name.
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return QString();
}

// Printable ASCII as it is and every other byte as \xNN, since the text
// cannot be shown in the system's encoding.
QString escaped(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        // A plain char may be signed, and a byte such as 0xE9 would then be negative and not print
        // as two hex digits.
        const auto code = static_cast<unsigned char>(byte);
        // The backslash is escaped as well, as \x5c, so that one in the output always starts an
        // escape. A byte 0xE9 becomes \xe9, and a newline \x0a with its leading zero.
        if (code >= 0x20 && code < 0x7f && code != '\\')
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString writableImageFormats()
{
    QStringList formats;
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        formats << QString::fromLatin1(format);
    return formats.join(QStringLiteral(", "));
}

} // namespace

// The descriptions are translated here, once, so the translators must be installed before a
// CommandLine is made. The help and version texts use the context "QCommandLineParser", under
// which Qt's own translations keep these sentences. Defaults given here, such as "frame" or
// "512x512", pass through the same checks as typed values, so they must be valid ones.
CommandLine::CommandLine()
    : helpOption({QStringLiteral("?"), QStringLiteral("h"), QStringLiteral("help")},
                 QCoreApplication::translate("QCommandLineParser",
                                             "Displays help on commandline options.")),
      helpAllOption(QStringLiteral("help-all"),
                    QCoreApplication::translate("QCommandLineParser",
                                                "Displays help including Qt specific options.")),
      versionOption(
          {QStringLiteral("v"), QStringLiteral("version")},
          QCoreApplication::translate("QCommandLineParser", "Displays version information.")),
      viewOption(QStringLiteral("view"),
                 QCoreApplication::translate(
                     "CommandLine", "Start showing <view>: frame, stencil, shell, band, pick or "
                                    "field, or its key, 1 to 6."),
                 QStringLiteral("view"), QStringLiteral("frame")),
      selectOption(QStringLiteral("select"),
                   QCoreApplication::translate(
                       "CommandLine", "Start with <object> selected: house or tree, or in a "
                                      "model an object's name or number (from 1)."),
                   QStringLiteral("object"), QStringLiteral("house")),
      labelOption(QStringLiteral("label"),
                  QCoreApplication::translate(
                      "CommandLine", "Write <text>, in any script, as the selected object's first "
                                     "label instead of its own."),
                  QStringLiteral("text")),
      sizeOption(QStringLiteral("size"),
                 QCoreApplication::translate("CommandLine",
                                             "Open the window <W>x<H> logical pixels large "
                                             "(each from 1 to %1).")
                     .arg(maximumSide),
                 QStringLiteral("WxH"), QStringLiteral("512x512")),
      outlineOption(QStringLiteral("outline"),
                    QCoreApplication::translate(
                        "CommandLine", "Outline the selected object with <method>: shell (the "
                                       "stencil shell), screen (screen-space, of constant width) "
                                       "or split (both, side by side)."),
                    QStringLiteral("method"), QStringLiteral("shell")),
      outlineWidthOption(QStringLiteral("outline-width"),
                         QCoreApplication::translate(
                             "CommandLine", "Make the screen-space outline <pixels> logical pixels "
                                            "wide (from %1 to %2).")
                             .arg(OutlineStyle::minimumWidth)
                             .arg(OutlineStyle::maximumWidth),
                         QStringLiteral("pixels"), QString::number(OutlineStyle::defaultWidth)),
      captureOption(QStringLiteral("capture"),
                    QCoreApplication::translate(
                        "CommandLine", "Draw one frame, write it to <file> in the image format "
                                       "its suffix names (PNG without one) and exit, with no "
                                       "window on the screen."),
                    QStringLiteral("file")),
      benchmarkOption(benchmarkName,
                      QCoreApplication::translate(
                          "CommandLine", "Orbit the camera for <seconds> (10 if left out) after a "
                                         "warm-up, drawing as fast as possible, then print frame "
                                         "and per-pass GPU times and exit."),
                      QStringLiteral("seconds")),
      benchmarkOutputOption(QStringLiteral("benchmark-output"),
                            QCoreApplication::translate(
                                "CommandLine", "With --benchmark, also write every frame's times "
                                               "to <file>, as JSON or, for a .csv name, CSV."),
                            QStringLiteral("file")),
      langOption(QStringLiteral("lang"),
                 QCoreApplication::translate("CommandLine",
                                             "Speak <language> instead of the system's "
                                             "language: en (English), ru (Russian) or zh "
                                             "(Chinese)."),
                 QStringLiteral("language"))
{
    // Fills the parser through the function that helpText uses for its second parser, so that both
    // describe the same options.
    describeOptions(parser);
    // Qt's options are single-dash words (-platform xcb), which must not be
    // read as a cluster of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(QtOptions::all(false));
}

// Adds the program's own options and its one argument to whichever parser is given. Qt's options
// are left to the caller, because the two callers ask QtOptions::all for different sets.
void CommandLine::describeOptions(QCommandLineParser &described) const
{
    described.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Shows a house and a spruce tree under one light; the one you click "
                       "gets an orange outline, drawn with the stencil buffer, and three "
                       "lines of greeting text."));
    // -? as on Windows, everywhere: a user who tries it gets help, not a window.
    described.addOptions({helpOption, helpAllOption, versionOption, viewOption, selectOption,
                          labelOption, sizeOption, outlineOption, outlineWidthOption, captureOption,
                          benchmarkOption, benchmarkOutputOption, langOption});
    described.addPositionalArgument(
        QStringLiteral("model"),
        QCoreApplication::translate(
            "CommandLine", "A model to show instead of the house and the tree: glTF 2.0 (.gltf, "
                           ".glb), OBJ, PLY, STL, FBX or COLLADA (.dae)."),
        QStringLiteral("[model]"));
}

QString CommandLine::helpText(bool withQtOptions) const
{
    if (!withQtOptions)
        return parser.helpText();
    // A separate parser, since options cannot be taken out of one again: adding the full set to
    // the member would change the plain help and later parses.
    QCommandLineParser all;
    describeOptions(all);
    all.addOptions(QtOptions::all(true));
    return all.helpText();
}

// Looks for a request for help or version before any checking, so that it is answered even when
// other arguments are wrong: "--size bad --help" gives the help. The first such option wins, and
// Run::Window means that there was none. The program's name is skipped, and after "--" words are
// no longer options.
CommandLine::Run CommandLine::answeredAlone(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QString name = optionName(argument);
        if (name == QLatin1String("?") || name == QLatin1String("h") ||
            name == QLatin1String("help"))
            return Run::Help;
        if (name == QLatin1String("help-all"))
            return Run::HelpAll;
        if (name == QLatin1String("v") || name == QLatin1String("version"))
            return Run::Version;
    }
    return Run::Window;
}

bool CommandLine::parse(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        const QByteArray bytes(argv[index]);
        const QString argument = QFile::decodeName(bytes);
        // Bytes that are not valid text decode to something that does not encode back to them, so
        // comparing the round trip finds them. Without this, a file name could silently turn into
        // a different one. The message shows the original bytes, escaped.
        if (QFile::encodeName(argument) != bytes)
            return fail(QCoreApplication::translate("CommandLine",
                                                    "\"%1\" is not text in this system's encoding")
                            .arg(escaped(bytes)));
        arguments << argument;
    }
    return parse(arguments);
}

bool CommandLine::parse(const QStringList &arguments)
{
    // Also resets the kind of run from an earlier parse. It stays Run::Window unless readSettings
    // finds a capture or a benchmark.
    chosenRun = answeredAlone(arguments);
    if (chosenRun != Run::Window)
        return true;
    // Qt's parser sees the completed list, in which a bare --benchmark already has its length.
    if (!parser.parse(withBenchmarkLength(arguments))) {
        QString text = parser.errorText();
        // Qt's sentence ends where the hint follows: "." or, in Chinese, "。".
        if (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x3002)))
            text.chop(1);
        return fail(text);
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return fail(QCoreApplication::translate("CommandLine",
                                                "unexpected argument \"%1\": one model at a time")
                        .arg(positional.at(1)));
    // An empty modelFile stands for the built-in house and tree, so an empty name given by the
    // user has to be refused here or it would be taken for no model at all.
    if (!positional.isEmpty() && positional.constFirst().isEmpty())
        return fail(QCoreApplication::translate("CommandLine", "the model's file name is empty"));
    // Set before readSettings, because readSelection judges --select by whether there is a model.
    // Without one, value(0) gives an empty string.
    chosen.modelFile = positional.value(0);
    return readSettings();
}

// The benchmark's length may be left out, which Qt's parser cannot express:
// a bare --benchmark gets the default length here. What follows it is its
// length when it is a number, negative ones included (so that they are
// refused as lengths, not taken for options), or no option at all.
QStringList CommandLine::withBenchmarkLength(const QStringList &arguments)
{
    QStringList completed;
    for (int index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        // From "--" on everything is positional, so the rest is copied as it stands, the "--"
        // included for Qt's parser to see.
        if (argument == QLatin1String("--"))
            return completed + arguments.mid(index);
        completed << argument;
        // "--benchmark=5" does not equal the bare name and passes through untouched, with its
        // length inside.
        if (index == 0 || argument != QLatin1String("--") + benchmarkName)
            continue;
        // "--benchmark 30" and "--benchmark -5" keep their own length, which the next round
        // copies. "--benchmark --view band" and a --benchmark at the end get "10" put in. A model
        // named straight after the option would be read as its length, so it goes before the
        // option or after "--".
        const bool lengthFollows =
            index + 1 < arguments.size() &&
            (isNumber(arguments[index + 1]) || !arguments[index + 1].startsWith(QLatin1Char('-')));
        if (!lengthFollows)
            completed << defaultBenchmarkSeconds;
    }
    return completed;
}

// Checks the values in a fixed order and stops at the first bad one, so a line with several
// mistakes reports one at a time. An option that was not given yields its default from the
// constructor, which is why most checks run without asking isSet.
bool CommandLine::readSettings()
{
    if (!parseView(parser.value(viewOption), &chosen.view))
        return fail(QCoreApplication::translate(
                        "CommandLine", "--view takes frame, stencil, shell, band, pick, field or "
                                       "1 to 6, not \"%1\"")
                        .arg(parser.value(viewOption)));
    if (!readSelection())
        return false;
    // The language itself was chosen before the options were read, so that
    // this very line is written in it.
    if (parser.isSet(langOption) && !InterfaceLanguage::named(parser.value(langOption)))
        return fail(
            QCoreApplication::translate("CommandLine", "--lang takes en, ru or zh, not \"%1\"")
                .arg(parser.value(langOption)));
    if (parser.isSet(labelOption))
        chosen.label = parser.value(labelOption);
    // In the message the user's text is put in last: a "%1" typed by the user would otherwise be
    // replaced by the next arg.
    if (!parseSize(parser.value(sizeOption), &chosen.size))
        return fail(QCoreApplication::translate(
                        "CommandLine", "--size takes WxH with each side from 1 to %1, not \"%2\"")
                        .arg(maximumSide)
                        .arg(parser.value(sizeOption)));
    if (!parseOutline(parser.value(outlineOption), &chosen.outline))
        return fail(QCoreApplication::translate(
                        "CommandLine", "--outline takes shell, screen or split, not \"%1\"")
                        .arg(parser.value(outlineOption)));
    // toInt refuses fractions and units, so "2.5" and "3px" fail here and not only numbers out of
    // range.
    bool number = false;
    const int width = parser.value(outlineWidthOption).toInt(&number);
    if (!number || width < OutlineStyle::minimumWidth || width > OutlineStyle::maximumWidth)
        return fail(QCoreApplication::translate(
                        "CommandLine", "--outline-width takes a whole number of pixels from %1 to "
                                       "%2, not \"%3\"")
                        .arg(OutlineStyle::minimumWidth)
                        .arg(OutlineStyle::maximumWidth)
                        .arg(parser.value(outlineWidthOption)));
    // Written after parseOutline, which sets the method and the split but leaves the width alone.
    chosen.outline.width = width;

    const bool capture = parser.isSet(captureOption);
    const bool benchmark = parser.isSet(benchmarkOption);
    if (capture && benchmark)
        return fail(QCoreApplication::translate("CommandLine",
                                                "--capture and --benchmark cannot run together"));
    if (parser.isSet(benchmarkOutputOption) && !benchmark)
        return fail(
            QCoreApplication::translate("CommandLine", "--benchmark-output needs --benchmark"));
    if (capture) {
        chosen.captureFile = parser.value(captureOption);
        if (chosen.captureFile.isEmpty())
            return fail(QCoreApplication::translate("CommandLine", "--capture needs a file name"));
        // Settled before anything is drawn, so an unsupported suffix is reported as a mistake in
        // the options. An empty format is the sign for that.
        chosen.captureFormat = imageFormatFor(chosen.captureFile);
        if (chosen.captureFormat.isEmpty())
            return fail(QCoreApplication::translate(
                            "CommandLine", "--capture writes the image format its file's suffix "
                                           "names (%1, or PNG without a suffix), not \"%2\"")
                            .arg(writableImageFormats(), chosen.captureFile));
        chosenRun = Run::Capture;
    }
    if (benchmark) {
        const QString text = parser.value(benchmarkOption);
        bool number = false;
        const double seconds = text.toDouble(&number);
        if (!number || !std::isfinite(seconds) || seconds <= 0.0 ||
            seconds > maximumBenchmarkSeconds)
            return fail(QCoreApplication::translate(
                            "CommandLine",
                            "--benchmark takes a number of seconds above 0 and up to "
                            "%1, not \"%2\"")
                            .arg(maximumBenchmarkSeconds)
                            .arg(text));
        chosen.benchmarkSeconds = seconds;
        chosen.benchmarkOutput = parser.value(benchmarkOutputOption);
        // An empty name means no output file to BenchmarkRun, so an empty one that was given on
        // purpose is refused rather than silently ignored.
        if (parser.isSet(benchmarkOutputOption) && chosen.benchmarkOutput.isEmpty())
            return fail(
                QCoreApplication::translate("CommandLine", "--benchmark-output needs a file name"));
        chosenRun = Run::Benchmark;
    }
    return true;
}

// A model's objects are known only once it is read: its selection is kept
// as given and looked up then.
bool CommandLine::readSelection()
{
    const QString object = parser.value(selectOption);
    // With a model, any text is accepted, and an empty selection means that --select was not
    // given. The option's default "house" belongs to the built-in scene only, so isSet decides
    // instead of the value.
    if (!chosen.modelFile.isEmpty()) {
        if (parser.isSet(selectOption) && object.isEmpty())
            return fail(QCoreApplication::translate("CommandLine",
                                                    "--select needs an object's name or number"));
        chosen.selection = parser.isSet(selectOption) ? object : QString();
        return true;
    }
    if (object != QLatin1String("house") && object != QLatin1String("tree"))
        return fail(
            QCoreApplication::translate("CommandLine", "--select takes house or tree, not \"%1\"")
                .arg(object));
    // Without a model there are two objects, so one flag holds the choice: false means the tree.
    chosen.houseSelected = object == QLatin1String("house");
    return true;
}

// Writes to `style` only when the text is known. "split" is no method of its own: it sets the flag
// and leaves Shell as the method. The width is not touched.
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

// Takes a name or its number: "band" has index 3 and becomes 4, the same as typing "4". `view` is
// written only on success.
bool CommandLine::parseView(const QString &text, PassView *view)
{
    // indexOf gives -1 for an unknown name, so 0 here means that the text is not a name and may be
    // a number.
    int number = viewNames.indexOf(text) + 1;
    if (number == 0) {
        bool isInteger = false;
        number = text.toInt(&isInteger);
        if (!isInteger)
            return false;
    }
    // Catches numbers such as 0 or 7, which toInt reads without complaint and which match no view.
    if (number < int(PassView::Frame) || number > int(PassView::DistanceField))
        return false;
    *view = PassView(number);
    return true;
}

// The reverse of parseView for names. `view` must lie between Frame and DistanceField, since at()
// does not allow an index outside the list.
QString CommandLine::viewName(PassView view)
{
    return viewNames.at(int(view) - int(PassView::Frame));
}

// Also the source of the words that parseOutline accepts, so the two cannot drift apart. The
// option's help text and error message repeat them by hand.
QString CommandLine::outlineMethodName(OutlineMethod method)
{
    return method == OutlineMethod::ScreenSpace ? QStringLiteral("screen")
                                                : QStringLiteral("shell");
}

bool CommandLine::parseSize(const QString &text, QSize *size)
{
    // "640x480" gives two parts. "640" gives one and "1x2x3" three, both refused, and so is
    // "640X480", as only a small x separates. In "x480" the first part is empty and fails in
    // toInt.
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() != 2)
        return false;
    bool widthRead = false;
    bool heightRead = false;
    const int width = sides[0].toInt(&widthRead);
    const int height = sides[1].toInt(&heightRead);
    // Both bounds are inclusive, and `size` stays as it was unless both sides pass.
    if (!widthRead || !heightRead || width < 1 || height < 1 || width > maximumSide ||
        height > maximumSide)
        return false;
    *size = QSize(width, height);
    return true;
}

// Lowercased to match Qt's names, so "shot.PNG" gives "png", as does "shot" without a suffix. Only
// the last suffix is looked at. A suffix that Qt cannot write gives an empty array, which the
// caller must take as a refusal.
QByteArray CommandLine::imageFormatFor(const QString &fileName)
{
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix.isEmpty())
        return QByteArrayLiteral("png");
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

QString CommandLine::errorLine(const QString &what)
{
    // Both texts go in with one arg call, so a "%2" inside the message or the program's name is
    // not replaced in turn.
    return QCoreApplication::translate("CommandLine", "%1: %2 (try --help)")
        .arg(QCoreApplication::applicationName(), what);
}

// Returns false in every case, so that a check can record its message and leave in one statement
// with "return fail(...)".
bool CommandLine::fail(const QString &what)
{
    problem = errorLine(what);
    return false;
}

// The options as the parser reads them: every setting they choose, and one
// line naming the problem for every argument list it refuses.
#include "cli/CommandLine.h"

#include <QtTest>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

// Checks what CommandLine::parse() makes of an argument list, without starting the viewer. Most
// tests come in pairs: a _data() function fills a table of argument strings and expected results,
// and the function of the same name runs once per row on a new CommandLine, so no row sees
// another's state. command() turns a row's string into the list that parse() takes; rows whose
// arguments hold spaces or raw bytes build their list themselves. The expected values then come
// from run(), settings() or error(). The two enums are declared as metatypes so that table columns
// can hold them.
Q_DECLARE_METATYPE(CommandLine::Run)
Q_DECLARE_METATYPE(PassView)

namespace {

// Puts the program's name first, where a real argument list has it, and splits the rest at spaces:
// "--size 640x400" gives three elements. Empty parts are dropped, so neither an empty argument nor
// one with a space inside can be written this way.
QStringList command(const QString &arguments)
{
    return QStringList{QStringLiteral("stencil-outlining")} +
           arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// QtTest runs the private slots in the order they are declared, initTestCase() before the others,
// and calls a _data() slot once to fill the table for its namesake.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settings_data();
    void settings();
    void outlineSettings_data();
    void outlineSettings();
    void modelSettings_data();
    void modelSettings();
    void label_data();
    void label();
    void refusals_data();
    void refusals();
    void helpAndVersionAnswerAlone_data();
    void helpAndVersionAnswerAlone();
    void qtOptionsAreTakenAndLeftToQt();
    void helpAllListsQtOptions();
    void captureFormatByName_data();
    void captureFormatByName();
    void argumentsMustReadBackAsTheirBytes_data();
    void argumentsMustReadBackAsTheirBytes();
};

void CommandLineTest::initTestCase()
{
    // Qt would otherwise fall back on the test executable's own file name, while refusals()
    // expects messages that begin with this one.
    QCoreApplication::setApplicationName(QStringLiteral("stencil-outlining"));
}

void CommandLineTest::settings_data()
{
    // The values of a row must follow the order and the exact types of these columns: a length is
    // written 10.0, since QtTest does not accept an int for a double column. String literals are
    // the exception, which QtTest turns into QString itself.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<CommandLine::Run>("run");
    QTest::addColumn<PassView>("view");
    QTest::addColumn<bool>("houseSelected");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("seconds");
    // Stands for two settings: settings() compares it with captureFile in a capture run and with
    // benchmarkOutput in the others.
    QTest::addColumn<QString>("file");

    using Run = CommandLine::Run;
    using View = PassView;
    // The size when --size is not given. Likewise 10.0 is the length when --benchmark names none,
    // and it is there in runs that are no benchmark too.
    const QSize start(512, 512);
    QTest::newRow("none") << "" << Run::Window << View::Frame << true << start << 10.0 << "";
    QTest::newRow("view by name") << "--view band" << Run::Window << View::Band << true << start
                                  << 10.0 << "";
    // A view can be given by number as well as by name, and a value can be joined to its option
    // with "=".
    QTest::newRow("view by key") << "--view=6" << Run::Window << View::DistanceField << true
                                 << start << 10.0 << "";
    QTest::newRow("tree") << "--select tree" << Run::Window << View::Frame << false << start << 10.0
                          << "";
    QTest::newRow("size") << "--size 640x400" << Run::Window << View::Frame << true
                          << QSize(640, 400) << 10.0 << "";
    // Both ends of the range in one row: 16384 is the longest side taken, as 16385 is refused in
    // refusals_data(), and 1 is the shortest, as 0 is refused there.
    QTest::newRow("largest size") << "--size 16384x1" << Run::Window << View::Frame << true
                                  << QSize(16384, 1) << 10.0 << "";
    QTest::newRow("capture") << "--capture out.png --view pick --select tree --size 300x200"
                             << Run::Capture << View::PickImage << false << QSize(300, 200) << 10.0
                             << "out.png";
    QTest::newRow("benchmark, length left out")
        << "--benchmark" << Run::Benchmark << View::Frame << true << start << 10.0 << "";
    // The word after --benchmark is its length only if it is not another option: here --size keeps
    // its own value and the length stays 10.0.
    QTest::newRow("benchmark, option after it")
        << "--benchmark --size 300x300" << Run::Benchmark << View::Frame << true << QSize(300, 300)
        << 10.0 << "";
    QTest::newRow("benchmark with length and output")
        << "--benchmark 2.5 --benchmark-output times.csv" << Run::Benchmark << View::Frame << true
        << start << 2.5 << "times.csv";
    // No language is compared in settings(). The row shows that "ru" is taken as the value of
    // --lang, not as a model's file name, and that the option after it still counts.
    QTest::newRow("lang, already chosen")
        << "--lang ru --view 2" << Run::Window << View::Stencil << true << start << 10.0 << "";
    // An option given more than once is no mistake as long as each of its values is a known one.
    QTest::newRow("lang joined, each of ours") << "--lang=en --lang=zh --lang=ru" << Run::Window
                                               << View::Frame << true << start << 10.0 << "";
    QTest::newRow("benchmark with length joined")
        << "--benchmark=3" << Run::Benchmark << View::Frame << true << start << 3.0 << "";
}

void CommandLineTest::settings()
{
    QFETCH(QString, arguments);
    CommandLine commandLine;
    QVERIFY2(commandLine.parse(command(arguments)), qPrintable(commandLine.error()));
    const CommandLine::Settings &settings = commandLine.settings();
    // QTEST compares with the column of that name in the current row, so a renamed column has to
    // be renamed here as well.
    QTEST(commandLine.run(), "run");
    QTEST(settings.view, "view");
    QTEST(settings.houseSelected, "houseSelected");
    QTEST(settings.size, "size");
    QTEST(settings.benchmarkSeconds, "seconds");
    QFETCH(QString, file);
    QCOMPARE(commandLine.run() == CommandLine::Run::Capture ? settings.captureFile
                                                            : settings.benchmarkOutput,
             file);
}

// Covers the outline options apart from the other settings: a method, a split flag and a width of
// 8 unless another is given.
void CommandLineTest::outlineSettings_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("screenSpace");
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("width");
    QTest::newRow("none") << "" << false << false << 8;
    QTest::newRow("shell") << "--outline shell" << false << false << 8;
    QTest::newRow("screen") << "--outline screen" << true << false << 8;
    // Split is no third method in the settings: the method stays other than ScreenSpace and the
    // split flag is set beside it.
    QTest::newRow("split, width joined")
        << "--outline=split --outline-width=3" << false << true << 3;
    QTest::newRow("narrowest") << "--outline screen --outline-width 1" << true << false << 1;
    // The options may come in either order. The rows with 1 and 64 are the ends of the range whose
    // neighbours, 0 and 65, are refused in refusals_data().
    QTest::newRow("widest, given first")
        << "--outline-width 64 --outline screen" << true << false << 64;
}

void CommandLineTest::outlineSettings()
{
    QFETCH(QString, arguments);
    QFETCH(bool, screenSpace);
    QFETCH(bool, split);
    QFETCH(int, width);
    CommandLine commandLine;
    QVERIFY2(commandLine.parse(command(arguments)), qPrintable(commandLine.error()));
    const OutlineStyle &style = commandLine.settings().outline;
    // Compared as a bool, so the table needs no column of type OutlineMethod; a method other than
    // ScreenSpace counts as false.
    QCOMPARE(style.method == OutlineMethod::ScreenSpace, screenSpace);
    QCOMPARE(style.split, split);
    QCOMPARE(style.width, width);
}

// A word that belongs to no option is the model's file. The selection is kept as text, a name or a
// number alike, because the parser does not open the model to look it up.
void CommandLineTest::modelSettings_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<CommandLine::Run>("run");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("selection");

    using Run = CommandLine::Run;
    QTest::newRow("none") << "" << Run::Window << ""
                          << "";
    QTest::newRow("a model") << "cube.glb" << Run::Window << "cube.glb"
                             << "";
    // "Wheel" belongs to --select, so the only free word left is the file name.
    QTest::newRow("by name") << "--select Wheel parts.fbx" << Run::Window << "parts.fbx"
                             << "Wheel";
    QTest::newRow("by number, captured")
        << "scan.ply --select=3 --capture x.png" << Run::Capture << "scan.ply"
        << "3";
    // The built-in scene's names mean nothing special in a model.
    QTest::newRow("house in a model")
        << "--benchmark 2 a.obj --select house" << Run::Benchmark << "a.obj"
        << "house";
    // After "--" nothing is read as an option any more, so even "--view" is a file name.
    QTest::newRow("a name like an option, after --") << "-- --view" << Run::Window << "--view"
                                                     << "";
}

void CommandLineTest::modelSettings()
{
    QFETCH(QString, arguments);
    CommandLine commandLine;
    QVERIFY2(commandLine.parse(command(arguments)), qPrintable(commandLine.error()));
    QTEST(commandLine.run(), "run");
    QTEST(commandLine.settings().modelFile, "model");
    QTEST(commandLine.settings().selection, "selection");
}

void CommandLineTest::label_data()
{
    // A list instead of one string, since command() would split a label at its spaces and could
    // not pass an empty one.
    QTest::addColumn<QStringList>("arguments");
    // Tells a label that was not given from one given as empty text; both have "" in the label
    // column.
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("label");

    QTest::newRow("none") << QStringList{} << false << "";
    QTest::newRow("a word") << QStringList{"--label", "Hi"} << true << "Hi";
    QTest::newRow("empty, so the label shows nothing") << QStringList{"--label="} << true << "";
    QTest::newRow("any script, spaces and all")
        << QStringList{"--label", "Привет, κόσμος, مرحبا"} << true << "Привет, κόσμος, مرحبا";
    QTest::newRow("with a model and its object")
        << QStringList{"a.glb", "--select", "2", "--label", "Wheel"} << true << "Wheel";
    // Joined with "=", text that begins with dashes stays the label's text and is not looked up as
    // an option.
    QTest::newRow("like an option") << QStringList{"--label=--view"} << true << "--view";
}

// The text is taken as given; what a label cannot show is cleaned when it
// is written, not refused here.
void CommandLineTest::label()
{
    QFETCH(QStringList, arguments);
    CommandLine commandLine;
    QVERIFY2(commandLine.parse(QStringList{"stencil-outlining"} + arguments),
             qPrintable(commandLine.error()));
    QFETCH(bool, given);
    // On a mismatch QCOMPARE leaves the function, so below this line `given` also means that the
    // optional holds a value and may be dereferenced.
    QCOMPARE(commandLine.settings().label.has_value(), given);
    if (given)
        QTEST(*commandLine.settings().label, "label");
}

void CommandLineTest::refusals_data()
{
    QTest::addColumn<QString>("arguments");
    // Text that the message has to contain, so that the user learns which argument was wrong. It
    // is only a part of the message in each row; the common start and end are checked in
    // refusals().
    QTest::addColumn<QString>("named");

    QTest::newRow("unknown option") << "--frobnicate"
                                    << "frobnicate";
    QTest::newRow("unknown letter") << "-x"
                                    << "'x'";
    QTest::newRow("two models") << "a.glb b.obj"
                                << "b.obj";
    QTest::newRow("an empty model name") << "--select 2 ''"
                                         << "empty";
    // Without a model, the name is looked up in the built-in scene, which has no "Cube"; with a
    // model, such a name is left for later, as modelSettings_data() shows.
    QTest::newRow("select without a model") << "--select Cube"
                                            << "--select";
    QTest::newRow("an empty selection in a model") << "a.glb --select="
                                                   << "--select";
    QTest::newRow("a label without its text") << "--label"
                                              << "label";
    QTest::newRow("view 9") << "--view 9"
                            << "--view";
    QTest::newRow("view 0") << "--view 0"
                            << "--view";
    QTest::newRow("view misspelt") << "--view fram"
                                   << "--view";
    QTest::newRow("view without value") << "--view"
                                        << "view";
    QTest::newRow("select") << "--select car"
                            << "--select";
    // Reads as width 0 and height 5, not as a hexadecimal number: a side has to be at least 1.
    QTest::newRow("size 0x5") << "--size 0x5"
                              << "--size";
    QTest::newRow("size one side") << "--size 640"
                                   << "--size";
    QTest::newRow("size negative") << "--size -5x5"
                                   << "--size";
    QTest::newRow("size too large") << "--size 16385x10"
                                    << "--size";
    // Three numbers where two are expected. A value with a space in it could not be written here,
    // since command() would split it.
    QTest::newRow("size with spaces") << "--size 6x5x4"
                                      << "--size";
    // Unlike "--size" in settings_data(), "-1" after --benchmark counts as its value and is
    // refused as a length.
    QTest::newRow("benchmark -1") << "--benchmark -1"
                                  << "--benchmark";
    QTest::newRow("benchmark 0") << "--benchmark 0"
                                 << "--benchmark";
    QTest::newRow("benchmark word") << "--benchmark long"
                                    << "--benchmark";
    // Qt's conversion from text to double accepts both "nan" and "inf", so a check that the text
    // is a number does not keep them out; the length has to be finite as well.
    QTest::newRow("benchmark nan") << "--benchmark nan"
                                   << "--benchmark";
    QTest::newRow("benchmark inf") << "--benchmark inf"
                                   << "--benchmark";
    // A file for the benchmark's figures makes no sense in a run that measures nothing.
    QTest::newRow("output alone") << "--benchmark-output f.json"
                                  << "--benchmark-output";
    // Each of the two chooses what the whole run does, so they exclude each other.
    QTest::newRow("capture and benchmark") << "--capture f.png --benchmark"
                                           << "--capture";
    QTest::newRow("outline blur") << "--outline blur"
                                  << "--outline";
    QTest::newRow("outline width 0") << "--outline-width 0"
                                     << "--outline-width";
    QTest::newRow("outline width 65") << "--outline-width 65"
                                      << "--outline-width";
    // A width is a whole number of pixels, while the length of a benchmark may be 2.5.
    QTest::newRow("outline width fractional") << "--outline-width 2.5"
                                              << "--outline-width";
    QTest::newRow("outline width without value") << "--outline-width"
                                                 << "outline-width";
    // Expects the whole sentence, because it also has to list the languages that can be chosen.
    // The match is exact: capitals and a region suffix are refused in the rows below.
    QTest::newRow("lang of no language") << "--lang xx"
                                         << "--lang takes en, ru or zh, not \"xx\"";
    QTest::newRow("lang in capitals") << "--lang=RU"
                                      << "--lang takes en, ru or zh, not \"RU\"";
    QTest::newRow("lang of a region") << "--lang zh_CN"
                                      << "--lang takes en, ru or zh, not \"zh_CN\"";
    QTest::newRow("lang empty") << "--lang ''"
                                << "--lang takes en, ru or zh, not \"\"";
    // A valid value earlier in the list does not excuse a later one, and the message quotes the
    // one at fault.
    QTest::newRow("lang, the last one wrong") << "--lang ru --lang de"
                                              << "not \"de\"";
    QTest::newRow("lang without value") << "--lang"
                                        << "lang";
}

void CommandLineTest::refusals()
{
    QFETCH(QString, arguments);
    QFETCH(QString, named);
    CommandLine commandLine;
    QStringList words = command(arguments);
    // '' stands for an empty argument, which a shell passes as it is.
    for (QString &word : words)
        if (word == QLatin1String("''"))
            word.clear();
    // The text of error() is meaningful here only after parse() has returned false.
    QVERIFY(!commandLine.parse(words));
    const QString error = commandLine.error();
    QVERIFY2(!error.contains(QLatin1Char('\n')), qPrintable(error));
    QVERIFY2(error.startsWith(QStringLiteral("stencil-outlining: ")), qPrintable(error));
    QVERIFY2(error.endsWith(QStringLiteral(" (try --help)")), qPrintable(error));
    QVERIFY2(error.contains(named), qPrintable(error));
}

void CommandLineTest::helpAndVersionAnswerAlone_data()
{
    QTest::addColumn<QString>("arguments");
    // Window stands for "not answered alone" in this table, whatever the arguments would lead to
    // in a full parse.
    QTest::addColumn<CommandLine::Run>("answered");

    using Run = CommandLine::Run;
    QTest::newRow("--help") << "--help" << Run::Help;
    QTest::newRow("-h") << "-h" << Run::Help;
    QTest::newRow("--help-all") << "--help-all" << Run::HelpAll;
    QTest::newRow("-? as on Windows") << "-?" << Run::Help;
    // Read as the long option "help", not as the letters h, e, l and p in one word.
    QTest::newRow("a single dash before a word") << "-help" << Run::Help;
    QTest::newRow("--version") << "--version" << Run::Version;
    QTest::newRow("-v after options") << "--size 300x300 -v" << Run::Version;
    // Where both are asked for, the earlier one decides.
    QTest::newRow("the first asked") << "--version --help" << Run::Version;
    QTest::newRow("despite a bad value") << "--size 0x5 --help" << Run::Help;
    // "xcb" has to be skipped as the value of -platform for the search to reach --version.
    QTest::newRow("despite Qt's options") << "-platform xcb --version" << Run::Version;
    QTest::newRow("help-all despite a bad option") << "-x --help-all" << Run::HelpAll;
    QTest::newRow("after --") << "-- --help" << Run::Window;
    // The text after "=" is a file name, whatever it looks like.
    QTest::newRow("as a file name") << "--capture=--help" << Run::Window;
    QTest::newRow("neither") << "--view 2" << Run::Window;
}

// A full parse of the same arguments answers the same.
void CommandLineTest::helpAndVersionAnswerAlone()
{
    QFETCH(QString, arguments);
    QFETCH(CommandLine::Run, answered);
    QCOMPARE(CommandLine::answeredAlone(command(arguments)), answered);
    // A full parse need not give Window for these rows: "--capture=--help" is a capture to a file
    // of that name.
    if (answered == CommandLine::Run::Window)
        return;
    CommandLine commandLine;
    // Has to succeed even for "--size 0x5 --help": a request for help outweighs the mistakes
    // beside it.
    QVERIFY(commandLine.parse(command(arguments)));
    QCOMPARE(commandLine.run(), answered);
}

// They come before any application object takes them out, values and all.
void CommandLineTest::qtOptionsAreTakenAndLeftToQt()
{
    CommandLine commandLine;
    // The viewer's own options stand between Qt's. If a value such as "xcb" or "fusion" were left
    // over, it would count as a model's file, and two of those are refused.
    QVERIFY2(commandLine.parse(command("-platform xcb --select tree -reverse -style fusion "
                                       "--qwindowtitle 2 -display :0 --view 2")),
             qPrintable(commandLine.error()));
    QCOMPARE(commandLine.run(), CommandLine::Run::Window);
    QCOMPARE(commandLine.settings().view, PassView::Stencil);
    QVERIFY(!commandLine.settings().houseSelected);
}

void CommandLineTest::helpAllListsQtOptions()
{
    // Not parsed at all: the help text does not depend on any arguments.
    const CommandLine commandLine;
    const QString help = commandLine.helpText();
    const QString helpAll = commandLine.helpText(true);
    // Each of these has to be in the long text and absent from the short one, while the viewer's
    // own options below have to be in both.
    for (const QString &line : {QStringLiteral("--platform <platformName[:options]>"),
                                QStringLiteral("--reverse"), QStringLiteral("--style <style>")}) {
        QVERIFY2(helpAll.contains(line), qPrintable(helpAll));
        QVERIFY2(!help.contains(line), qPrintable(help));
    }
    for (const QString &own : {QStringLiteral("-?, -h, --help"), QStringLiteral("--help-all"),
                               QStringLiteral("--capture <file>")}) {
        QVERIFY2(help.contains(own), qPrintable(help));
        QVERIFY2(helpAll.contains(own), qPrintable(helpAll));
    }
}

void CommandLineTest::captureFormatByName_data()
{
    QTest::addColumn<QString>("file");
    // An empty format means that the name is refused.
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("png") << "frame.png" << QByteArray("png");
    QTest::newRow("jpg") << "frame.jpg" << QByteArray("jpg");
    // The suffix counts in either case, and the format is stored in lower case.
    QTest::newRow("upper case") << "FRAME.BMP" << QByteArray("bmp");
    // Without a suffix there is nothing to choose by, so the format is PNG; that lets a capture go
    // to a device or a pipe.
    QTest::newRow("no suffix") << "/dev/stdout" << QByteArray("png");
    // Only the last part of the path is searched for a suffix, so "d/frame" is not taken for one.
    QTest::newRow("a dot in a folder's name") << "out.d/frame" << QByteArray("png");
    QTest::newRow("gif, which Qt only reads") << "frame.gif" << QByteArray();
    QTest::newRow("text") << "frame.txt" << QByteArray();
}

void CommandLineTest::captureFormatByName()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    CommandLine commandLine;
    const bool parsed = commandLine.parse(QStringList{"stencil-outlining", "--capture", file});
    QCOMPARE(parsed, !format.isEmpty());
    if (parsed) {
        QCOMPARE(commandLine.settings().captureFormat, format);
        return;
    }
    // The message has to name the file and list the formats that would do.
    QVERIFY2(commandLine.error().contains(file) && commandLine.error().contains("png, "),
             qPrintable(commandLine.error()));
}

void CommandLineTest::argumentsMustReadBackAsTheirBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");

    // The literal is in two pieces because a hexadecimal escape takes in every hex digit that
    // follows: "\x9fe" would be read as one escape, too large for a char.
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e.png")
                           << QString();
    // Bytes that are no valid UTF-8 have to be refused, as the name could not be turned back into
    // the same bytes. The message shows them as escapes, so it stays readable.
    QTest::newRow("not UTF-8") << QByteArray("bad\xff\xfe.png")
                               << QStringLiteral("\"bad\\xff\\xfe.png\" is not text");
}

// Names are read as UTF-8, the encoding of every current Linux locale.
void CommandLineTest::argumentsMustReadBackAsTheirBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 decodes such bytes with the locale's codec, which under a plain C locale is not UTF-8.
    // The guard puts the old codec back on every way out, also when a failed check returns early.
    QTextCodec *const systemCodec = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const auto restore = qScopeGuard([&] { QTextCodec::setCodecForLocale(systemCodec); });
#endif
    // argv holds pointers to writable chars, so the words live in byte arrays that last until the
    // end of the function.
    QByteArray program("stencil-outlining");
    QByteArray option("--capture");
    char *argv[] = {program.data(), option.data(), file.data()};
    CommandLine commandLine;
    const bool parsed = commandLine.parse(3, argv);
    QCOMPARE(parsed, refusal.isEmpty());
    if (parsed)
        QCOMPARE(QFile::encodeName(commandLine.settings().captureFile), file);
    else
        QVERIFY2(commandLine.error().contains(refusal), qPrintable(commandLine.error()));
}

// Creates a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"

// The real executable's command line, on an X server of the test's own that
// records every window mapped on it: --help and --version answer and show
// nothing, a bad argument list stops with one line and writes nothing, also
// without a display, a capture equals a grab of the window showing the same
// view and writes devices and FIFOs in place, and a benchmark prints its table,
// writes a JSON or CSV file that says what it measured, and ends while its
// window draws nothing.
#include "GlxRenderer.h"
#include "SpecialFiles.h"
#include "StopProcess.h"
#include "ViewerProcess.h"
#include "ViewerWindow.h"
#include "XvfbServer.h"
#include "cli/FrameBenchmark.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <X11/Xlib.h>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Counts the top-level windows that are mapped on the display: what a person
// would see appear, however briefly.
class MappedWindows
{
public:
    // Opens a connection of its own, which is null if the display cannot be reached; ask
    // isWatching() before the first newlyMapped(). Events are selected on the root window, whose
    // direct children are the top-level windows. XSync makes sure that the server has the
    // selection before the constructor returns, so a window mapped right afterwards is not missed.
    explicit MappedWindows(const QString &display)
        : connection(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        if (connection) {
            XSelectInput(connection, DefaultRootWindow(connection), SubstructureNotifyMask);
            XSync(connection, False);
        }
    }
    // XCloseDisplay must not be given a null pointer, so a connection that failed to open is left
    // alone.
    ~MappedWindows()
    {
        if (connection)
            XCloseDisplay(connection);
    }
    // The object owns its connection; a copy would close it a second time.
    MappedWindows(const MappedWindows &) = delete;
    MappedWindows &operator=(const MappedWindows &) = delete;

    bool isWatching() const { return connection != nullptr; }

    // The windows mapped since the last call.
    int newlyMapped()
    {
        // Waits until the server has handled everything sent so far and its events have arrived.
        // False keeps them in the queue; True would throw away the very events counted below.
        XSync(connection, False);
        int mapped = 0;
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
            // The selection also reports windows created, moved, unmapped and destroyed. These are
            // taken off the queue and add 0. A window mapped twice counts twice.
            mapped += event.type == MapNotify;
        }
        return mapped;
    }

private:
    Display *connection;
};

// What is left of a viewer process once it has ended, filled by finishedWithin().
struct Finished
{
    // Stays -1 for a process that was killed or crashed, so it cannot be mistaken for an exit code
    // the viewer chose.
    int status = -1;
    // Kept beside the decoded text because a picture written to standard output does not survive
    // being read as text.
    QByteArray outputBytes;
    QString output;
    QString errors;
};

// The only line break has to be the last character: empty text fails, and so does a line without
// its end.
bool isOneLine(const QString &text)
{
    return text.count(QLatin1Char('\n')) == 1 && text.endsWith(QLatin1Char('\n'));
}

// A benchmark's file read back, JSON and CSV alike: the run's description
// as text ("key: value"), and each frame's figures.
struct RecordFile
{
    struct Frame
    {
        double cpu = 0;
        double gpu = 0;
        // Milliseconds by pass name. A pass that the file does not give for this frame has no
        // entry, which is how a frame without a pick is told from one whose pick took 0 ms.
        QMap<QString, double> passes;
    };

    // Empty when the file was read whole.
    QString problem;
    QStringList description;
    QVector<Frame> frames;

    // The value for a key, or empty text if the key is missing or there more than once. The
    // pattern is anchored, so "width" does not find "window_width: 512", and only the first ": "
    // separates, so a value may contain another. The key goes into a regular expression as it is
    // and must not hold special characters.
    QString described(const QString &key) const
    {
        const QStringList values = description.filter(QRegularExpression("^" + key + ": "));
        return values.size() == 1 ? values.first().section(": ", 1) : QString();
    }
};

RecordFile readJson(const QByteArray &text)
{
    RecordFile file;
    QJsonParseError error;
    // If the text cannot be parsed, the document is null and this object empty; the error is
    // looked at before anything is taken from it.
    QJsonObject record = QJsonDocument::fromJson(text, &error).object();
    if (error.error != QJsonParseError::NoError) {
        file.problem = error.errorString();
        return file;
    }
    // take() removes the frames from the record, so that the loop at the end finds only the fields
    // that describe the run.
    for (const QJsonValue &value : record.take("frames").toArray()) {
        const QJsonObject frame = value.toObject();
        // A figure that is missing or no number becomes -1, which the test's checks for cpu above
        // 0 and gpu of at least 0 then catch.
        RecordFile::Frame figures{
            frame.value("cpu_ms").toDouble(-1), frame.value("gpu_ms").toDouble(-1), {}};
        const QJsonObject passes = frame.value("passes").toObject();
        for (auto pass = passes.begin(); pass != passes.end(); ++pass)
            figures.passes.insert(pass.key(), pass->toDouble(-1));
        file.frames << figures;
    }
    // An object of its own, not a single value, so it has no "key: value" form.
    record.remove("summary");
    // Numbers and booleans become plain text, such as "window_width: 512" or "split: false", the
    // same form as the CSV file's lines, so one list of expected facts serves both formats.
    for (auto value = record.begin(); value != record.end(); ++value)
        file.description << value.key() + ": " + value->toVariant().toString();
    return file;
}

// The "# key: value" lines, the column header and one line of seven fields
// per frame, numbered from 0.
RecordFile readCsv(const QByteArray &text)
{
    RecordFile file;
    QStringList lines = QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
    // mid(2) cuts off "# " and leaves "key: value".
    while (!lines.isEmpty() && lines.first().startsWith("# "))
        file.description << lines.takeFirst().mid(2);
    // The order matters twice: it has to equal the header's, and the loop below tells cpu (0), gpu
    // (1) and the passes by their position.
    const QStringList columns = {"cpu_ms",    "gpu_ms",     "objects_ms",
                                 "labels_ms", "outline_ms", "pick_ms"};
    // Checking for an empty list first keeps takeFirst() from being called on one. Taking the
    // header off also makes the index of a remaining line equal to its frame number.
    if (lines.isEmpty() || lines.takeFirst() != "frame," + columns.join(',')) {
        file.problem = "no column header after the \"#\" lines";
        return file;
    }
    for (int index = 0; index < lines.size(); ++index) {
        const QStringList fields = lines.at(index).split(',');
        // One frame number and six figures. The number has to be the line's own index, so a frame
        // left out, repeated or out of order is noticed.
        bool numbers =
            fields.size() == 1 + columns.size() && fields.first() == QString::number(index);
        RecordFile::Frame frame;
        // Ends at the first field that is no number, with `numbers` left false for the check after
        // the loop.
        for (int column = 0; numbers && column < columns.size(); ++column) {
            const QString &field = fields.at(1 + column);
            const double value = field.toDouble(&numbers);
            if (column == 0)
                frame.cpu = value;
            else if (column == 1)
                frame.gpu = value;
            else if (field.isEmpty())
                numbers = true;
            else
                frame.passes.insert(columns.at(column).chopped(3), value);
        }
        if (!numbers) {
            file.problem = "not a frame's line: " + lines.at(index);
            return file;
        }
        file.frames << frame;
    }
    return file;
}

} // namespace

// Starts the built viewer as a process of its own for every row and judges it from outside: exit
// status, both outputs, windows mapped on the test's X server and files left in a temporary
// folder. run() covers the runs that end by themselves; tests that have to act while the viewer is
// running start it themselves. The server, the watcher and the folder with its model files are
// made once in initTestCase() and shared by all tests.
class CommandLineRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void helpAndVersionOpenNoWindow_data();
    void helpAndVersionOpenNoWindow();
    void badInputStopsWithOneLine_data();
    void badInputStopsWithOneLine();
    void captureEqualsTheWindow_data();
    void captureEqualsTheWindow();
    void modelThatCannotBeShownEndsTheRun_data();
    void modelThatCannotBeShownEndsTheRun();
    void benchmarkPrintsAndWritesTheFrames_data();
    void benchmarkPrintsAndWritesTheFrames();
    void benchmarkEndsWhileItsWindowIsUnmapped();
    void tooOldOpenGLWritesNothing_data();
    void tooOldOpenGLWritesNothing();
    void passTimesAddUpToTheFrame();
    void withoutADisplay_data();
    void withoutADisplay();
    void outputToDevicesInPlace_data();
    void outputToDevicesInPlace();
    void captureThroughAFifo();
    void sizeTheDriverCannotDraw_data();
    void sizeTheDriverCannotDraw();

private:
    // `settings` are NAME=value; a NAME alone removes the variable.
    QProcessEnvironment environment(const QStringList &settings = {}) const;
    // Starts the viewer with the given arguments and environment settings, and waits for its end.
    Finished run(const QStringList &arguments, const QStringList &settings = {});
    // What the process did, or status -1 if it was still running after
    // `milliseconds` and had to be killed.
    static Finished finishedWithin(QProcess &process, int milliseconds);
    // The file and any temporary one written on the way to it.
    QStringList filesStartingWith(const QString &name) const
    {
        return QDir(files.path()).entryList({name + QLatin1Char('*')}, QDir::Files);
    }

    // A model of two named triangles, side by side, facing the start view.
    QString twoTriangles() const;

    // Declared before the watcher on purpose: members are destroyed in reverse order, so the
    // watcher closes its connection while the server is still there.
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<MappedWindows> watcher;
    // Removed with all its contents when the test object is destroyed. Tests whose run must leave
    // no file use names with a prefix of their own, such as "refused", and look for that prefix
    // afterwards.
    QTemporaryDir files;
};

// The steps build on each other: the model files are written before any viewer reads them, and the
// server has to run before DISPLAY can name it and the watcher can connect to it.
void CommandLineRunTest::initTestCase()
{
    QVERIFY(files.isValid());
    QFile model(twoTriangles());
    QVERIFY(model.open(QIODevice::WriteOnly));
    // Vertices are numbered through the whole file, from 1, so the second object's triangle uses
    // 4, 5 and 6.
    model.write("o First\nv -1 0 0\nv 0 0 0\nv -0.5 1 0\nf 1 2 3\n"
                "o Second\nv 0.2 0 0\nv 1.2 0 0\nv 0.7 1 0\nf 4 5 6\n");
    // Closing writes out what is still buffered, so the viewer finds the whole file.
    model.close();
    // Content that is no model behind a model's suffix, for modelThatCannotBeShownEndsTheRun().
    QFile noise(files.filePath(QStringLiteral("noise.glb")));
    QVERIFY(noise.open(QIODevice::WriteOnly));
    noise.write(QByteArray::fromHex("9317fe01") + " glTX " + QByteArray::fromHex("0042") +
                " nothing of a model");
    noise.close();
    server = std::make_unique<XvfbServer>(QSize(1280, 1024));
    QVERIFY2(server->isRunning(), qPrintable(server->error()));
    // Set for the test's own process, from which environment() copies it for the viewers it
    // starts.
    qputenv("DISPLAY", server->display().toLatin1());
    watcher = std::make_unique<MappedWindows>(server->display());
    QVERIFY(watcher->isWatching());
}

// QtTest calls this before every row. Windows that an earlier row left in the event queue are
// counted and forgotten here, so a later count of 0 speaks for the current row alone.
void CommandLineRunTest::init()
{
    watcher->newlyMapped();
}

QProcessEnvironment CommandLineRunTest::environment(const QStringList &settings) const
{
    // Starts from the test's own environment, which includes the DISPLAY of its X server, and
    // applies the row's settings last, so they can override the two set here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt warns on its error output when this is missing.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), files.path());
    for (const QString &setting : settings) {
        // Split at the first "=", so a value may contain more of them.
        if (setting.contains(QLatin1Char('=')))
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        else
            environment.remove(setting);
    }
    return environment;
}

Finished CommandLineRunTest::run(const QStringList &arguments, const QStringList &settings)
{
    QProcess process;
    process.setProcessEnvironment(environment(settings));
    // The path comes from the build as a macro.
    process.start(QStringLiteral(VIEWER_EXECUTABLE), arguments);
    // Two minutes are a limit for a run that hangs, not a measure of how long one should take.
    return finishedWithin(process, 120000);
}

// Waits for the process and collects what it left. One that does not end in time is killed and
// waited for again, so that it is gone before the next row; its result keeps status -1 and no
// text.
Finished CommandLineRunTest::finishedWithin(QProcess &process, int milliseconds)
{
    Finished finished;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    // After a crash exitCode() is not valid, so a crash is given as -1.
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.outputBytes = process.readAllStandardOutput();
    finished.output = QString::fromLocal8Bit(finished.outputBytes);
    finished.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return finished;
}

void CommandLineRunTest::helpAndVersionOpenNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Only a part of the expected output, as the help text is long and may change.
    QTest::addColumn<QString>("printed");

    QTest::newRow("--help") << QStringList{"--help"} << "Usage: ";
    QTest::newRow("-?") << QStringList{"-?"} << "Usage: ";
    QTest::newRow("--help-all") << QStringList{"--help-all"}
                                << "--platform <platformName[:options]>";
    QTest::newRow("-h with other options") << QStringList{"--size", "300x300", "-h"} << "--capture";
    // The two literals are joined by the compiler, so the build's version number is part of the
    // expected text.
    QTest::newRow("--version") << QStringList{"--version"}
                               << QStringLiteral("stencil-outlining " VIEWER_VERSION "\n");
    QTest::newRow("Qt's own option too") << QStringList{"-platform", "xcb", "--version"}
                                         << QStringLiteral("stencil-outlining " VIEWER_VERSION);
}

void CommandLineRunTest::helpAndVersionOpenNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    const Finished finished = run(arguments);
    QCOMPARE(finished.status, 0);
    QVERIFY2(finished.output.contains(printed), qPrintable(finished.output));
    // Also catches warnings that Qt itself would print; environment() sets XDG_RUNTIME_DIR to
    // avoid one of them.
    QCOMPARE(finished.errors, QString());
    QCOMPARE(watcher->newlyMapped(), 0);
}

void CommandLineRunTest::badInputStopsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    // Each file that a row could write inside the folder itself begins with "refused", so one
    // search at the end finds the file and any temporary one beside it.
    const QString capture = files.filePath(QStringLiteral("refused.png"));
    QTest::newRow("unknown option")
        << QStringList{"--capture", capture, "--frobnicate"} << "frobnicate";
    QTest::newRow("size 0x5") << QStringList{"--capture", capture, "--size", "0x5"} << "--size";
    QTest::newRow("view 9") << QStringList{"--capture", capture, "--view", "9"} << "--view";
    QTest::newRow("benchmark -1") << QStringList{"--benchmark", "-1", "--benchmark-output",
                                                 files.filePath(QStringLiteral("refused.json"))}
                                  << "--benchmark";
    // The folder "missing" is never made, so there is no place for the file to be opened in.
    QTest::newRow("capture path not writable")
        << QStringList{"--capture", files.filePath(QStringLiteral("missing/frame.png"))}
        << "missing/frame.png";
    QTest::newRow("output path not writable")
        << QStringList{"--benchmark", "1", "--benchmark-output",
                       files.filePath(QStringLiteral("missing/times.json"))}
        << "missing/times.json";
    // The options are well formed; it is the path that cannot be written, because it names a
    // folder.
    QTest::newRow("capture to a folder") << QStringList{"--capture", files.path()} << "directory";
    QTest::newRow("capture in a format Qt cannot write")
        << QStringList{"--capture", files.filePath(QStringLiteral("refused.gif"))} << "refused.gif";
    QTest::newRow("record to a folder")
        << QStringList{"--benchmark", "1", "--benchmark-output", files.path()} << "directory";
    QTest::newRow("Qt's option, then a bad one")
        << QStringList{"-platform", "xcb", "--capture", capture, "--select", "car"} << "--select";
}

void CommandLineRunTest::badInputStopsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Finished finished = run(arguments);
    // Above 0 rules out both success and the -1 of a crash or a time-out.
    QVERIFY2(finished.status > 0, qPrintable(finished.errors));
    QVERIFY2(isOneLine(finished.errors), qPrintable(finished.errors));
    QVERIFY2(finished.errors.contains(named), qPrintable(finished.errors));
    // Asked of rows with a path that cannot be written too: they have to be refused in the same
    // form as a bad option.
    QVERIFY2(finished.errors.contains(QStringLiteral("try --help")), qPrintable(finished.errors));
    QCOMPARE(finished.output, QString());
    QCOMPARE(watcher->newlyMapped(), 0);
    // Nothing may be left behind, not even an empty file from a check that the path can be
    // written.
    QCOMPARE(filesStartingWith(QStringLiteral("refused")), QStringList());
}

void CommandLineRunTest::captureEqualsTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("settings");
    // The picture's size in device pixels, which is the value of --size only at scale 1.
    QTest::addColumn<QSize>("size");

    const QSize start(512, 512);
    QTest::newRow("frame") << QStringList{"--view", "frame"} << QStringList() << start;
    QTest::newRow("frame, tree") << QStringList{"--select", "tree"} << QStringList() << start;
    QTest::newRow("stencil, tree")
        << QStringList{"--view", "stencil", "--select", "tree"} << QStringList() << start;
    QTest::newRow("shell") << QStringList{"--view", "3"} << QStringList() << start;
    QTest::newRow("band, wide") << QStringList{"--view", "band", "--size", "640x400"}
                                << QStringList() << QSize(640, 400);
    QTest::newRow("pick") << QStringList{"--view", "pick"} << QStringList() << start;
    QTest::newRow("field, tree, small")
        << QStringList{"--view", "field", "--select", "tree", "--size", "300x250"} << QStringList()
        << QSize(300, 250);
    // In device pixels, as the window shows it.
    QTest::newRow("band at scale 2") << QStringList{"--view", "band", "--size", "300x250"}
                                     << QStringList{"QT_SCALE_FACTOR=2"} << QSize(600, 500);
    QTest::newRow("screen-space outline")
        << QStringList{"--outline", "screen", "--outline-width", "16"} << QStringList() << start;
    // The same scale with the other method: 300 × 250 at a factor of 2 has to give 600 × 500 here
    // as well.
    QTest::newRow("screen-space band at scale 2")
        << QStringList{"--outline", "screen", "--view", "band", "--size", "300x250"}
        << QStringList{"QT_SCALE_FACTOR=2"} << QSize(600, 500);
    QTest::newRow("split, tree") << QStringList{"--outline", "split", "--select", "tree"}
                                 << QStringList() << start;
    // The window shows the built-in scene until the model is read.
    QTest::newRow("a model, its second object by name")
        << QStringList{twoTriangles(), "--select", "Second"} << QStringList() << start;
    // Differs from the row before in the object, the way it is selected and the outline's method,
    // so its picture has to be a new one.
    QTest::newRow("a model, screen-space, by number")
        << QStringList{twoTriangles(), "--select", "1", "--outline", "screen"} << QStringList()
        << start;
}

// The space in the name is deliberate enough to matter: the path has to be passed as one list
// element and must not go through a string that is split.
QString CommandLineRunTest::twoTriangles() const
{
    return files.filePath(QStringLiteral("two triangles.obj"));
}

void CommandLineRunTest::modelThatCannotBeShownEndsTheRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    const QString capture = files.filePath(QStringLiteral("refused.png"));
    // Named like the capture so that one search for "refused" covers both kinds of output.
    const QString benchmark = files.filePath(QStringLiteral("refused.json"));
    const QString noise = files.filePath(QStringLiteral("noise.glb"));
    const QString missing = files.filePath(QStringLiteral("missing.glb"));
    QTest::newRow("random bytes, captured")
        << QStringList{noise, "--capture", capture}
        << QStringLiteral("cannot open \"%1\": not a model").arg(noise);
    QTest::newRow("random bytes, benchmarked")
        << QStringList{"--benchmark", "1", "--benchmark-output", benchmark, noise}
        << QStringLiteral("cannot open \"%1\": not a model").arg(noise);
    // Only the start of the message is expected; the reason after the file name is left open.
    QTest::newRow("no such file") << QStringList{missing, "--capture", capture}
                                  << QStringLiteral("cannot open \"%1\"").arg(missing);
    QTest::newRow("a folder") << QStringList{files.path(), "--capture", capture}
                              << QStringLiteral("cannot open \"%1\"").arg(files.path());
    QTest::newRow("no such object")
        << QStringList{twoTriangles(), "--select", "Third", "--capture", capture}
        << QStringLiteral("no object \"Third\"");
    // Objects are counted from 1, so in a model of two the number 3 is the first one too high, and
    // the message has to give the range.
    QTest::newRow("a number past the objects")
        << QStringList{twoTriangles(), "--select", "3", "--capture", capture}
        << QStringLiteral("1 to 2");
}

// Status 2 and one line before any window or file, as for a bad option.
void CommandLineRunTest::modelThatCannotBeShownEndsTheRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Finished finished = run(arguments);
    // Exactly 2, the status of a bad argument, though the viewer can only know this after reading
    // the model; failures of the display or of drawing give 1 in the tests further down.
    QCOMPARE(finished.status, 2);
    QVERIFY2(isOneLine(finished.errors), qPrintable(finished.errors));
    QVERIFY2(finished.errors.startsWith(QStringLiteral("stencil-outlining: ")) &&
                 finished.errors.contains(named),
             qPrintable(finished.errors));
    QCOMPARE(finished.output, QString());
    QCOMPARE(watcher->newlyMapped(), 0);
    QCOMPARE(filesStartingWith(QStringLiteral("refused")), QStringList());
}

// Runs the viewer twice with the same options and settings, first with --capture and then with a
// window, and compares the file with a grab of that window pixel by pixel. The capture comes first
// because it is the picture to wait for in the window.
void CommandLineRunTest::captureEqualsTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, settings);
    const QString file = files.filePath(QStringLiteral("capture.png"));
    const Finished finished = run(arguments + QStringList{"--capture", file}, settings);
    QVERIFY2(finished.status == 0, qPrintable(finished.errors));
    QCOMPARE(watcher->newlyMapped(), 0);
    // One fixed format without alpha, since QImage's == calls images of different formats unequal.
    const QImage captured = QImage(file).convertToFormat(QImage::Format_RGB32);
    // The name is the same in every row, so the file has to go before the next one; otherwise a
    // run that wrote nothing could pass with an older picture.
    QVERIFY(QFile::remove(file));
    QVERIFY(!captured.isNull());

    ViewerProcess viewer;
    // Without --capture, and otherwise with the row's own arguments and settings.
    QVERIFY(viewer.start(QStringLiteral(VIEWER_EXECUTABLE),
                         QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"),
                                     QStringLiteral("XDG_RUNTIME_DIR=") + files.path()} +
                             settings,
                         {}, arguments));
    // A pattern for any model, because some rows open a file and others the built-in scene.
    const QString window = xwindow::find(ViewerWindow::titleWithAnyModelPattern());
    QVERIFY2(!window.isEmpty(), qPrintable(viewer.fate()));
    // The first frames may show less; the window must come to show the capture.
    const QImage shown = xwindow::awaited([&] { return xwindow::grab(window); },
                                          [&](const QImage &image) { return image == captured; });
    // Stopped before the comparisons, which leave the function as soon as one fails.
    viewer.stop();
    // Compared before the pixels, so that a wrong size is reported with its numbers and not just
    // as a difference.
    QCOMPARE(captured.size(), shown.size());
    QVERIFY(captured == shown);

    // Each row's options choose another picture: none ignored.
    QTEST(captured.size(), "size");
    // Static, so it outlives the call for one row. If an option were ignored, both runs would
    // agree with each other, yet the picture would equal that of an earlier row. A new row
    // therefore has to choose a picture that no other row shows.
    static QVector<QImage> earlierRows;
    QVERIFY(!earlierRows.contains(captured));
    earlierRows << captured;
}

// Each file says what was measured: the options given, or their defaults.
void CommandLineRunTest::benchmarkPrintsAndWritesTheFrames_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fileName");
    // Facts that the file has to contain, as "key: value". It may contain others, such as the
    // renderer, whose value depends on the machine.
    QTest::addColumn<QStringList>("described");

    const QString version = QStringLiteral("version: " VIEWER_VERSION);
    QTest::newRow("JSON, the defaults")
        << QStringList{"--benchmark", "3"} << "times.json"
        << QStringList{
               version,        "view: frame",       "outline: shell",     "outline_width: 8",
               "split: false", "window_width: 512", "window_height: 512", "pixel_ratio: 1"};
    // The length has to stay the second argument in every row: the test reads it back with
    // arguments.at(1).
    QTest::newRow("CSV, split at 400x300")
        << QStringList{"--benchmark",     "2", "--outline", "split",
                       "--outline-width", "5", "--size",    "400x300"}
        << "times.csv"
        << QStringList{version,       "view: frame",       "outline: shell",     "outline_width: 5",
                       "split: true", "window_width: 400", "window_height: 300", "pixel_ratio: 1"};
}

// Checks the two results of one run against each other and against the options: the printed table
// and the record, read back by the reader that fits the file's suffix.
void CommandLineRunTest::benchmarkPrintsAndWritesTheFrames()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fileName);
    QFETCH(QStringList, described);
    const QString file = files.filePath(fileName);
    const Finished finished = run(arguments + QStringList{"--benchmark-output", file});
    QVERIFY2(finished.status == 0, qPrintable(finished.errors));
    const QStringList rows = {"CPU frame",  "GPU frame",   "GPU objects",
                              "GPU labels", "GPU outline", "GPU pick"};
    // The line break before the name ties it to the start of a line, after the first one.
    for (const QString &row : rows)
        QVERIFY2(finished.output.contains(QLatin1Char('\n') + row), qPrintable(finished.output));

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    const RecordFile record = fileName.endsWith(".csv") ? readCsv(text) : readJson(text);
    QVERIFY2(record.problem.isEmpty(), qPrintable(record.problem + '\n' + text.left(200)));
    for (const QString &fact : described)
        QVERIFY2(record.description.contains(fact), qPrintable(record.description.join('\n')));
    const QString renderer = record.described("renderer");
    QVERIFY2(!renderer.isEmpty(), qPrintable(record.description.join('\n')));
    // The time measured may exceed the time asked for, as a run ends with a whole frame, but may
    // not fall short of it.
    QVERIFY(record.described("seconds").toDouble() >= arguments.at(1).toDouble());
    // The warning about passes has to be there on a software rasterizer and must not be there
    // otherwise.
    QCOMPARE(finished.output.contains("cannot be told apart"), isSoftwareRasterizer(renderer));

    const int frames = int(record.frames.size());
    QVERIFY(frames > 1);
    // The same frame count as the table's first line.
    QVERIFY2(finished.output.startsWith(QString::number(frames) + " frames in "),
             qPrintable(finished.output));
    // Counts the frames with a time for the pick pass. With 100 frames, 100 / 30 gives 3, so 2 to
    // 4 picks pass; the margin of one allows for where in the cycle the measuring began.
    int picked = 0;
    for (const RecordFile::Frame &frame : record.frames) {
        // Above 0 for the CPU, but 0 is allowed for the GPU, whose timer may be too coarse for a
        // small frame. The -1 that readJson() gives for a missing figure fails both.
        QVERIFY(frame.cpu > 0.0);
        QVERIFY(frame.gpu >= 0.0);
        // The pick pass is not in the list because only some frames have one.
        for (const char *pass : {"objects", "labels", "outline"})
            QVERIFY2(frame.passes.contains(pass), pass);
        picked += frame.passes.contains("pick");
    }
    // The orbit picks at the window's centre every 30th frame.
    QVERIFY(picked >= frames / 30 - 1 && picked <= frames / 30 + 1);
}

// A window that is not mapped draws no frames; the run ends by its deadline,
// says so in one line and writes nothing. The test waits far longer than the
// run's deadline: only a run that never ends fails it.
void CommandLineRunTest::benchmarkEndsWhileItsWindowIsUnmapped()
{
    const double seconds = 3.0;
    const QString file = files.filePath(QStringLiteral("unmapped.json"));
    QProcess viewer;
    viewer.setProcessEnvironment(environment());
    // Not through run(), which would wait for the end: the window has to be unmapped while the
    // viewer is running.
    viewer.start(QStringLiteral(VIEWER_EXECUTABLE),
                 {"--benchmark", QString::number(seconds), "--benchmark-output", file});
    const QString window = xwindow::find(ViewerWindow::titlePattern());
    QVERIFY2(!window.isEmpty(), qPrintable(QString::fromLocal8Bit(viewer.readAllStandardError())));
    // From here on the window exists but is not shown, so the run cannot come to its end by
    // drawing frames.
    xwindow::run(QStringLiteral("xdotool"), {"windowunmap", window});

    // Built from the benchmark's own constants, so the test follows when they change: warm-up, the
    // 3 seconds asked for and the margin.
    const double runDeadline =
        FrameBenchmark::warmUpSeconds + seconds + FrameBenchmark::deadlineMarginSeconds;
    // In milliseconds, with a minute on top of the deadline for a slow machine.
    const Finished finished = finishedWithin(viewer, int(runDeadline * 1000.0) + 60000);
    // 1 is the viewer's own report of failure; -1 would mean that the test had to kill it.
    QVERIFY2(finished.status == 1,
             qPrintable(QString("status %1 (-1: still running, and killed), error output: %2")
                            .arg(finished.status)
                            .arg(finished.errors)));
    QVERIFY2(isOneLine(finished.errors) &&
                 finished.errors.startsWith(QStringLiteral("stencil-outlining: ")),
             qPrintable(finished.errors));
    QCOMPARE(finished.output, QString());
    // Looks for the prefix, so a temporary file on the way to the JSON file would be found as
    // well.
    QCOMPARE(filesStartingWith(QStringLiteral("unmapped")), QStringList());
}

void CommandLineRunTest::tooOldOpenGLWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Both ways of writing a file are tried, since neither may leave one behind when the scene
    // cannot be drawn.
    QTest::newRow("capture") << QStringList{"--capture", files.filePath("old.png")};
    QTest::newRow("benchmark") << QStringList{"--benchmark", "1", "--benchmark-output",
                                              files.filePath("old.json")};
}

void CommandLineRunTest::tooOldOpenGLWritesNothing()
{
    QFETCH(QStringList, arguments);
    // Mesa takes these variables as the versions to report, so the viewer meets OpenGL 2.1, below
    // the 3.3 it needs, on a machine that offers more.
    const Finished finished =
        run(arguments, {"MESA_GL_VERSION_OVERRIDE=2.1", "MESA_GLSL_VERSION_OVERRIDE=120"});
    QCOMPARE(finished.status, 1);
    // Once, after the line the window's check writes on the debug output.
    const QString complaint = QStringLiteral("stencil-outlining: the scene needs OpenGL 3.3 or "
                                             "newer, which this system does not offer\n");
    QVERIFY2(finished.errors.endsWith(complaint) && finished.errors.count(complaint) == 1,
             qPrintable(finished.errors));
    QCOMPARE(filesStartingWith(QStringLiteral("old")), QStringList());
}

// A software rasterizer such as llvmpipe draws a frame tile by tile, every
// pass of a tile in one go, so its timer queries cannot part the passes:
// there the benchmark is not run at all.
void CommandLineRunTest::passTimesAddUpToTheFrame()
{
    // Asked on the test's own X server, where the viewer will draw too; the renderer there can be
    // another than on the desktop.
    const QString renderer = glxRenderer(server->display());
    QVERIFY2(!renderer.isEmpty(), "no OpenGL context on the test's X server");
    if (isSoftwareRasterizer(renderer))
        QSKIP(qPrintable(renderer + " cannot time passes apart"));
    const QString file = files.filePath(QStringLiteral("times.json"));
    // One second gives enough frames, since the check is made for each frame and not on an
    // average.
    const Finished finished = run({"--benchmark", "1", "--benchmark-output", file});
    QVERIFY2(finished.status == 0, qPrintable(finished.errors));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(written.readAll()).object();
    for (const QJsonValue &value : record.value("frames").toArray()) {
        const QJsonObject frame = value.toObject();
        double passes = 0.0;
        for (const QJsonValue &pass : frame.value("passes").toObject())
            passes += pass.toDouble();
        const double whole = frame.value("gpu_ms").toDouble();
        // A tenth of the frame's time is allowed for work between the passes and for the timer's
        // steps: for a frame of 2.0 ms the passes may add up to anything from 1.8 to 2.2 ms.
        QVERIFY2(std::abs(passes - whole) <= 0.1 * whole,
                 qPrintable(QStringLiteral("frame %1: passes %2 ms, frame %3 ms")
                                .arg(frame.value("frame").toInt())
                                .arg(passes)
                                .arg(whole)));
    }
}

// Only a run that opens a window needs a display; without one, it says so in
// one line, where Qt's platform plugin would abort with several.
void CommandLineRunTest::withoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 2 for arguments that are refused, 1 for good arguments whose run cannot go on, 0 for help.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    // Empty means that nothing at all may be written to the error output.
    QTest::addColumn<QString>("told");

    QTest::newRow("unknown option") << QStringList{"--nonexistent"} << 2 << ""
                                    << "nonexistent";
    QTest::newRow("unknown letter") << QStringList{"-x"} << 2 << ""
                                    << "'x'";
    QTest::newRow("bad value") << QStringList{"--view", "9"} << 2 << ""
                               << "--view";
    // The arguments are good, so parsing has to pass before the missing display is reported; hence
    // 1 and not 2.
    QTest::newRow("window") << QStringList{"--view", "2"} << 1 << ""
                            << "cannot open a window";
    QTest::newRow("benchmark") << QStringList{"--benchmark"} << 1 << ""
                               << "cannot open a window";
    QTest::newRow("capture") << QStringList{"--capture",
                                            files.filePath(QStringLiteral("refused.png"))}
                             << 1 << ""
                             << "cannot open a window";
    QTest::newRow("help with Qt's options")
        << QStringList{"--help-all"} << 0 << "--platform <platformName[:options]>"
        << "";
    QTest::newRow("-?") << QStringList{"-?"} << 0 << "Usage: "
                        << "";
}

void CommandLineRunTest::withoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    QFETCH(QString, told);
    // Names without "=" remove the variables. Both have to go, or a desktop's Wayland session
    // could still offer a display.
    const Finished finished = run(arguments, {"DISPLAY", "WAYLAND_DISPLAY"});
    QTEST(finished.status, "status");
    // Every text contains the empty one, so for rows that expect no output this line checks
    // nothing.
    QVERIFY2(finished.output.contains(printed), qPrintable(finished.output));
    if (told.isEmpty()) {
        QCOMPARE(finished.errors, QString());
    } else {
        QVERIFY2(isOneLine(finished.errors), qPrintable(finished.errors));
        QVERIFY2(finished.errors.startsWith(QStringLiteral("stencil-outlining: ")) &&
                     finished.errors.contains(told),
                 qPrintable(finished.errors));
    }
    // Matters for the capture row, the only one here that names a file.
    QCOMPARE(filesStartingWith(QStringLiteral("refused")), QStringList());
}

// A device is written, never replaced by a file of the picture.
void CommandLineRunTest::outputToDevicesInPlace_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("told");

    // Nodes in the test's own folder, so that a viewer which replaced its target by a file would
    // not damage the system's devices.
    const QString nullDevice = specialfiles::nullDevice(files.path());
    const QString fullDevice = specialfiles::fullDevice(files.path());
    // A skip in a _data() function skips the whole test, the row for standard output included.
    if (nullDevice.isEmpty() || fullDevice.isEmpty())
        QSKIP("cannot make device nodes here");
    // The system's own wording for a full device, which the viewer's message has to pass on,
    // instead of a text fixed here.
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("capture to the null device")
        << QStringList{"--capture", nullDevice} << nullDevice << 0 << "";
    // The device can be opened, but writing to it fails. The error thus appears only when the
    // picture is written, and it still has to reach the exit status.
    QTest::newRow("capture to a full device")
        << QStringList{"--capture", fullDevice} << fullDevice << 1 << noSpace;
    QTest::newRow("record to a full device")
        << QStringList{"--benchmark", "0.1", "--benchmark-output", fullDevice} << fullDevice << 1
        << noSpace;
    // In the viewer this path leads to the pipe from which the test reads its output.
    QTest::newRow("capture to standard output")
        << QStringList{"--capture", "/dev/stdout"} << "/dev/stdout" << 0 << "";
}

void CommandLineRunTest::outputToDevicesInPlace()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, device);
    QFETCH(QString, told);
    // Taken before the run and compared after it: a file written under another name and then
    // renamed would turn the device into a regular file, though the run itself reported success.
    const QString kind = specialfiles::kindOf(device);
    const Finished finished = run(arguments);
    QTEST(finished.status, "status");
    QCOMPARE(specialfiles::kindOf(device), kind);
    if (told.isEmpty()) {
        QCOMPARE(finished.errors, QString());
    } else {
        QVERIFY2(isOneLine(finished.errors), qPrintable(finished.errors));
        QVERIFY2(finished.errors.contains(device) && finished.errors.contains(told),
                 qPrintable(finished.errors));
    }
    // Read from the raw bytes, not from the decoded text. The size is the default one, as the row
    // gives no --size.
    if (device == QLatin1String("/dev/stdout"))
        QCOMPARE(QImage::fromData(finished.outputBytes, "PNG").size(), QSize(512, 512));
}

// As `stencil-outlining --capture pipe & display < pipe` has it.
void CommandLineRunTest::captureThroughAFifo()
{
    const QString fifo = files.filePath(QStringLiteral("fifo"));
    // 0 means that the FIFO was made; a name that exists already would be an error. Only the
    // test's user may read and write it.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // The reader has to be there first: opening a FIFO for writing waits until someone opens it
    // for reading, so without `cat` the viewer would hang.
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());
    const Finished finished = run({"--capture", fifo, "--size", "300x200"});
    // `cat` ends when the viewer closes its end. If the FIFO were replaced by a file, `cat` would
    // wait for a writer that never comes, and this would be false.
    const bool read = reader.waitForFinished(60000);
    // Before the checks, so that a failed one does not leave `cat` waiting.
    stopProcess(reader);
    QVERIFY2(finished.status == 0, qPrintable(finished.errors));
    QVERIFY(read);
    QCOMPARE(QImage::fromData(reader.readAllStandardOutput(), "PNG").size(), QSize(300, 200));
    // The picture may not have taken the FIFO's place.
    QCOMPARE(specialfiles::kindOf(fifo), QStringLiteral("fifo"));
}

// Refused before the window is shown, where a capture would otherwise write a
// black picture.
void CommandLineRunTest::sizeTheDriverCannotDraw_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("told");

    // Used by the two capture rows; the last row opens a plain window instead and has no file to
    // leave behind.
    const QStringList capture = {"--capture", files.filePath(QStringLiteral("refused.png"))};
    // llvmpipe reports every limit at 16384 but keeps no renderbuffer over
    // 2 GiB, which 16384 × 9000 pixels at four samples pass, and completes
    // the framebuffer regardless.
    QTest::newRow("beyond its memory") << capture + QStringList{"--size", "16384x9000"}
                                       << QStringList() << "could not make a framebuffer";
    // 9000 is within the 16384 that --size takes, but at scale 2 it makes 18000 device pixels,
    // beyond the driver's limit. Parsing cannot notice this, so the check has to come once the
    // scale and the driver are known.
    QTest::newRow("beyond its limits at scale 2")
        << capture + QStringList{"--size", "9000x300"} << QStringList{"QT_SCALE_FACTOR=2"}
        << "18000 × 600 device pixels";
    QTest::newRow("a window beyond its limits")
        << QStringList{"--size", "9000x300"} << QStringList{"QT_SCALE_FACTOR=2"}
        << "18000 × 600 device pixels";
}

// The sizes pass the parser, so the status is 1 and not 2. For the row beyond the memory, 16384 ×
// 9000 pixels × 4 samples are 589,824,000 samples; at four bytes each that is 2,359,296,000 bytes,
// above the 2,147,483,648 of 2 GiB.
void CommandLineRunTest::sizeTheDriverCannotDraw()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, settings);
    QFETCH(QString, told);
    const Finished finished = run(arguments, settings);
    QCOMPARE(finished.status, 1);
    QVERIFY2(isOneLine(finished.errors), qPrintable(finished.errors));
    QVERIFY2(finished.errors.startsWith(QStringLiteral("stencil-outlining: cannot draw")) &&
                 finished.errors.contains(told),
             qPrintable(finished.errors));
    // Also holds for the row without --capture: the window may not appear even for a moment before
    // the refusal.
    QCOMPARE(watcher->newlyMapped(), 0);
    QCOMPARE(filesStartingWith(QStringLiteral("refused")), QStringList());
}

// The test itself has only a QCoreApplication: it starts its own X server later, in
// initTestCase(), and could not rely on a display when main() begins.
QTEST_GUILESS_MAIN(CommandLineRunTest)
#include "tst_commandlinerun.moc"

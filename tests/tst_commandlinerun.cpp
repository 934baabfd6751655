// The real executable's command line, on an X server of the test's own that
// records every window mapped on it: --help and --version answer and show
// nothing, a bad argument list stops with one line and writes nothing, a
// capture equals a grab of the window showing the same view, and a benchmark
// prints its table and writes a file a JSON reader takes.
#include "ViewerProcess.h"
#include "ViewerWindow.h"
#include "XvfbServer.h"
#include "app/FrameBenchmark.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <X11/Xlib.h>
#include <memory>

namespace {

// Counts the top-level windows that are mapped on the display: what a person
// would see appear, however briefly.
class MappedWindows
{
public:
    explicit MappedWindows(const QString &display)
        : connection(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        if (connection) {
            XSelectInput(connection, DefaultRootWindow(connection), SubstructureNotifyMask);
            XSync(connection, False);
        }
    }
    ~MappedWindows()
    {
        if (connection)
            XCloseDisplay(connection);
    }
    MappedWindows(const MappedWindows &) = delete;
    MappedWindows &operator=(const MappedWindows &) = delete;

    bool isWatching() const { return connection != nullptr; }

    // The windows mapped since the last call.
    int newlyMapped()
    {
        XSync(connection, False);
        int mapped = 0;
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
            mapped += event.type == MapNotify;
        }
        return mapped;
    }

private:
    Display *connection;
};

struct Finished
{
    int status = -1;
    QString output;
    QString errors;
};

} // namespace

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
    void benchmarkPrintsAndWritesTheFrames();
    void benchmarkEndsWhileItsWindowIsUnmapped();
    void tooOldOpenGLWritesNothing_data();
    void tooOldOpenGLWritesNothing();
    void passTimesAddUpToTheFrame();

private:
    QProcessEnvironment environment(const QStringList &settings = {}) const;
    Finished run(const QStringList &arguments, const QStringList &settings = {});
    // What the process did, or status -1 if it was still running after
    // `milliseconds` and had to be killed.
    static Finished finishedWithin(QProcess &process, int milliseconds);
    // The file and any temporary one written on the way to it.
    QStringList filesStartingWith(const QString &name) const
    {
        return QDir(files.path()).entryList({name + QLatin1Char('*')}, QDir::Files);
    }

    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<MappedWindows> watcher;
    QTemporaryDir files;
};

void CommandLineRunTest::initTestCase()
{
    QVERIFY(files.isValid());
    server = std::make_unique<XvfbServer>(QSize(1280, 1024));
    QVERIFY2(server->isRunning(), qPrintable(server->error()));
    qputenv("DISPLAY", server->display().toLatin1());
    watcher = std::make_unique<MappedWindows>(server->display());
    QVERIFY(watcher->isWatching());
}

void CommandLineRunTest::init()
{
    watcher->newlyMapped();
}

QProcessEnvironment CommandLineRunTest::environment(const QStringList &settings) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt warns on its error output when this is missing.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), files.path());
    for (const QString &setting : settings)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    return environment;
}

Finished CommandLineRunTest::run(const QStringList &arguments, const QStringList &settings)
{
    QProcess process;
    process.setProcessEnvironment(environment(settings));
    process.start(QStringLiteral(VIEWER_EXECUTABLE), arguments);
    return finishedWithin(process, 120000);
}

Finished CommandLineRunTest::finishedWithin(QProcess &process, int milliseconds)
{
    Finished finished;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    finished.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return finished;
}

void CommandLineRunTest::helpAndVersionOpenNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");

    QTest::newRow("--help") << QStringList{"--help"} << "Usage: ";
    QTest::newRow("-h with other options") << QStringList{"--size", "300x300", "-h"} << "--capture";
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
    QCOMPARE(finished.errors, QString());
    QCOMPARE(watcher->newlyMapped(), 0);
}

void CommandLineRunTest::badInputStopsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    const QString capture = files.filePath(QStringLiteral("refused.png"));
    QTest::newRow("unknown option")
        << QStringList{"--capture", capture, "--frobnicate"} << "frobnicate";
    QTest::newRow("size 0x5") << QStringList{"--capture", capture, "--size", "0x5"} << "--size";
    QTest::newRow("view 9") << QStringList{"--capture", capture, "--view", "9"} << "--view";
    QTest::newRow("benchmark -1") << QStringList{"--benchmark", "-1", "--benchmark-output",
                                                 files.filePath(QStringLiteral("refused.json"))}
                                  << "--benchmark";
    QTest::newRow("capture path not writable")
        << QStringList{"--capture", files.filePath(QStringLiteral("missing/frame.png"))}
        << "missing/frame.png";
    QTest::newRow("output path not writable")
        << QStringList{"--benchmark", "1", "--benchmark-output",
                       files.filePath(QStringLiteral("missing/times.json"))}
        << "missing/times.json";
    QTest::newRow("Qt's option, then a bad one")
        << QStringList{"-platform", "xcb", "--capture", capture, "--select", "car"} << "--select";
}

void CommandLineRunTest::badInputStopsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Finished finished = run(arguments);
    QVERIFY2(finished.status > 0, qPrintable(finished.errors));
    QVERIFY2(finished.errors.count(QLatin1Char('\n')) == 1 && finished.errors.endsWith('\n'),
             qPrintable(finished.errors));
    QVERIFY2(finished.errors.contains(named), qPrintable(finished.errors));
    QVERIFY2(finished.errors.contains(QStringLiteral("try --help")), qPrintable(finished.errors));
    QCOMPARE(finished.output, QString());
    QCOMPARE(watcher->newlyMapped(), 0);
    QCOMPARE(filesStartingWith(QStringLiteral("refused")), QStringList());
}

void CommandLineRunTest::captureEqualsTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("settings");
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
    QTest::newRow("screen-space band at scale 2")
        << QStringList{"--outline", "screen", "--view", "band", "--size", "300x250"}
        << QStringList{"QT_SCALE_FACTOR=2"} << QSize(600, 500);
    QTest::newRow("split, tree") << QStringList{"--outline", "split", "--select", "tree"}
                                 << QStringList() << start;
}

void CommandLineRunTest::captureEqualsTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, settings);
    const QString file = files.filePath(QStringLiteral("capture.png"));
    const Finished finished = run(arguments + QStringList{"--capture", file}, settings);
    QVERIFY2(finished.status == 0, qPrintable(finished.errors));
    QCOMPARE(watcher->newlyMapped(), 0);
    const QImage captured = QImage(file).convertToFormat(QImage::Format_RGB32);
    QVERIFY(QFile::remove(file));
    QVERIFY(!captured.isNull());

    ViewerProcess viewer;
    QVERIFY(viewer.start(QStringLiteral(VIEWER_EXECUTABLE),
                         QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"),
                                     QStringLiteral("XDG_RUNTIME_DIR=") + files.path()} +
                             settings,
                         {}, arguments));
    const QString window = xwindow::find(ViewerWindow::titlePattern());
    QVERIFY2(!window.isEmpty(), qPrintable(viewer.fate()));
    // The first frames may show less; the window must come to show the capture.
    const QImage shown = xwindow::awaited([&] { return xwindow::grab(window); },
                                          [&](const QImage &image) { return image == captured; });
    viewer.stop();
    QCOMPARE(captured.size(), shown.size());
    QVERIFY(captured == shown);

    // Each row's options choose another picture: none ignored.
    QTEST(captured.size(), "size");
    static QVector<QImage> earlierRows;
    QVERIFY(!earlierRows.contains(captured));
    earlierRows << captured;
}

void CommandLineRunTest::benchmarkPrintsAndWritesTheFrames()
{
    const QString file = files.filePath(QStringLiteral("times.json"));
    const Finished finished = run({"--benchmark", "3", "--benchmark-output", file});
    QVERIFY2(finished.status == 0, qPrintable(finished.errors));
    const QStringList rows = {"CPU frame",  "GPU frame",   "GPU objects",
                              "GPU labels", "GPU outline", "GPU pick"};
    for (const QString &row : rows)
        QVERIFY2(finished.output.contains(QLatin1Char('\n') + row), qPrintable(finished.output));

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject record = QJsonDocument::fromJson(written.readAll(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(record.value("seconds").toDouble() >= 3.0);
    const QJsonArray frames = record.value("frames").toArray();
    QVERIFY(frames.size() > 1);
    // The same frame count as the table's first line.
    QVERIFY2(finished.output.startsWith(QString::number(frames.size()) + " frames in "),
             qPrintable(finished.output));
    int picked = 0;
    for (const QJsonValue &value : frames) {
        const QJsonObject frame = value.toObject();
        const QJsonObject passes = frame.value("passes").toObject();
        QVERIFY(frame.value("cpu_ms").toDouble() > 0.0);
        QVERIFY(frame.value("gpu_ms").isDouble());
        for (const char *pass : {"objects", "labels", "outline"})
            QVERIFY2(passes.value(pass).isDouble(), pass);
        picked += passes.contains("pick");
    }
    // The orbit picks at the window's centre every 30th frame.
    QVERIFY(picked >= frames.size() / 30 - 1 && picked <= frames.size() / 30 + 1);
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
    viewer.start(QStringLiteral(VIEWER_EXECUTABLE),
                 {"--benchmark", QString::number(seconds), "--benchmark-output", file});
    const QString window = xwindow::find(ViewerWindow::titlePattern());
    QVERIFY2(!window.isEmpty(), qPrintable(QString::fromLocal8Bit(viewer.readAllStandardError())));
    xwindow::run(QStringLiteral("xdotool"), {"windowunmap", window});

    const double runDeadline =
        FrameBenchmark::warmUpSeconds + seconds + FrameBenchmark::deadlineMarginSeconds;
    const Finished finished = finishedWithin(viewer, int(runDeadline * 1000.0) + 60000);
    QVERIFY2(finished.status == 1,
             qPrintable(QString("status %1 (-1: still running, and killed), error output: %2")
                            .arg(finished.status)
                            .arg(finished.errors)));
    QVERIFY2(finished.errors.count(QLatin1Char('\n')) == 1 && finished.errors.endsWith('\n') &&
                 finished.errors.startsWith(QStringLiteral("stencil-outlining: ")),
             qPrintable(finished.errors));
    QCOMPARE(finished.output, QString());
    QCOMPARE(filesStartingWith(QStringLiteral("unmapped")), QStringList());
}

void CommandLineRunTest::tooOldOpenGLWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("capture") << QStringList{"--capture", files.filePath("old.png")};
    QTest::newRow("benchmark") << QStringList{"--benchmark", "1", "--benchmark-output",
                                              files.filePath("old.json")};
}

void CommandLineRunTest::tooOldOpenGLWritesNothing()
{
    QFETCH(QStringList, arguments);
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
// pass of a tile in one go, so its timer queries cannot part the passes.
void CommandLineRunTest::passTimesAddUpToTheFrame()
{
    const QString file = files.filePath(QStringLiteral("times.json"));
    const Finished finished = run({"--benchmark", "1", "--benchmark-output", file});
    QVERIFY2(finished.status == 0, qPrintable(finished.errors));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(written.readAll()).object();
    const QString renderer = record.value("renderer").toString();
    QVERIFY(!renderer.isEmpty());
    for (const char *software : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (renderer.contains(QLatin1String(software)))
            QSKIP(qPrintable(renderer + " cannot time passes apart"));
    }
    for (const QJsonValue &value : record.value("frames").toArray()) {
        const QJsonObject frame = value.toObject();
        double passes = 0.0;
        for (const QJsonValue &pass : frame.value("passes").toObject())
            passes += pass.toDouble();
        const double whole = frame.value("gpu_ms").toDouble();
        QVERIFY2(std::abs(passes - whole) <= 0.1 * whole,
                 qPrintable(QStringLiteral("frame %1: passes %2 ms, frame %3 ms")
                                .arg(frame.value("frame").toInt())
                                .arg(passes)
                                .arg(whole)));
    }
}

QTEST_GUILESS_MAIN(CommandLineRunTest)
#include "tst_commandlinerun.moc"

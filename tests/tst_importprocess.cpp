/*
 * Runs ImportProcess with the viewer's executable as its child and checks what reaches the caller:
 * a model, one failure line, or nothing after a cancel. init() makes a fresh temporary folder,
 * write() puts fixtures there, and makeImport() builds an import with the limits a test asks for.
 * Tests that follow signals attach a Watched before start() and then let the event loop run, while
 * others block in importNow(). Where the child's end is the subject, stopChild() freezes it first,
 * so that it cannot answer before the signal, clock or cancel takes effect.
 */
#include "app/InterfaceLanguage.h"
#include "model/ImportProcess.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Through the viewer's own executable in its import mode, as the viewer runs it.
namespace {

// A square of two triangles, as a user's OBJ file would hold it.
const QByteArray squareObj = "# a square\n"
                             "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\n"
                             "vn 0 0 1\n"
                             "f 1//1 2//1 3//1\nf 1//1 3//1 4//1\n";
// The same corners as the v lines of squareObj. Small whole numbers are exact in a float, so
// contains() can compare them without a tolerance.
const QVector<QVector3D> squareCorners{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};

// A binary STL that promises 1000 triangles and holds one.
QByteArray truncatedStl()
{
    // A binary STL is an 80-byte header, a 4-byte count and 50 bytes for each triangle. This one
    // ends at 80 + 4 + 50 = 134 bytes, where 1000 triangles would need 50084.
    QByteArray stl(80, ' ');
    const quint32 triangles = 1000;
    stl.append(reinterpret_cast<const char *>(&triangles), sizeof triangles);
    stl.append(QByteArray(50, '\0'));
    return stl;
}

// A linear congruential generator with a fixed seed, so the noise is the same in every run and a
// failure can be repeated. The unsigned product wraps at 2^32 by definition; the first state is
// 0xD3DC167E, which gives the first byte 0xD3.
QByteArray randomBytes(int size)
{
    QByteArray bytes;
    quint32 state = 12345;
    for (int i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        bytes.append(char(state >> 24));
    }
    return bytes;
}

// A PLY header that claims a billion vertices, followed by almost nothing.
const QByteArray billionVertexPly = "ply\nformat binary_little_endian 1.0\n"
                                    "element vertex 1000000000\n"
                                    "property float x\nproperty float y\nproperty float z\n"
                                    "end_header\n" +
                                    QByteArray(36, '\0');

// Whether the process is gone for good, reaped and not a zombie.
bool isReaped(qint64 pid)
{
    // Signal 0 delivers nothing and only looks the process up. A zombie keeps its pid, so the call
    // succeeds until the parent has waited for it; ESRCH also tells a missing process from one
    // that may not be signalled.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Finds the child through the QObject tree, so it relies on the QProcess being a descendant of the
// import. The result is 0 both without a QProcess and with one that is not running.
qint64 childOf(const ImportProcess &import)
{
    const QProcess *child = import.findChild<QProcess *>();
    return child ? child->processId() : 0;
}

// One import and every signal it gave.
struct Watched
{
    // The spies record only from here on, so a Watched has to exist before start() is called.
    explicit Watched(ImportProcess &import)
        : imported(&import, &ImportProcess::imported), failed(&import, &ImportProcess::failed),
          progressed(&import, &ImportProcess::progressed)
    {
    }
    // Each entry of a spy holds the arguments of one emission: the model for imported, the line
    // for failed, the fraction for progressed.
    QSignalSpy imported;
    QSignalSpy failed;
    QSignalSpy progressed;

    // Progress is no answer; a test that waits for this ends on success and failure alike, instead
    // of sitting out its timeout on the wrong one.
    bool answered() const { return imported.size() + failed.size() > 0; }
    // Gives an empty string without a failure, so that a comparison with the expected line fails
    // properly instead of indexing an empty spy.
    QString failure() const { return failed.isEmpty() ? QString() : failed[0][0].toString(); }
};

} // namespace

// QtTest runs the private slots as tests, except for init(), which it calls before each test and
// each data row, and the _data slots, which fill the table for the test of the same name.
class ImportProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensAnObjWrittenHere();
    void importNowWaitsForTheAnswer();
    void importNowTakesAnAnswerThatCameMeanwhile();
    void brokenFilesFailWithOneLine_data();
    void brokenFilesFailWithOneLine();
    void theChildSpeaksTheViewersLanguage();
    void filesRefusedWithoutAChild_data();
    void filesRefusedWithoutAChild();
    void memoryLimitEndsTheImport();
    void imageBombDoesNotTakeTheViewer();
    void hangingChildMeetsTheClock();
    void childsDeathGivesItsLine_data();
    void childsDeathGivesItsLine();
    void cancelKillsTheChildAndNothingFollows();
    void destroyingEndsTheChild();

private:
    QString write(const QString &name, const QByteArray &content);
    // The file's import to its end; null, with the line, for a failure.
    bool import(const QString &path, QString *error);
    std::unique_ptr<ImportProcess> makeImport(int wallSeconds = 60, int memoryMiB = 1024);
    // Stops the child at once, before it can answer.
    qint64 stopChild(const ImportProcess &import);

    // Replacing the folder in init() deletes the previous one with its fixtures, so no test sees
    // another's files.
    std::unique_ptr<QTemporaryDir> folder;
};

void ImportProcessTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

QString ImportProcessTest::write(const QString &name, const QByteArray &content)
{
    QFile file(folder->filePath(name));
    // A short write counts as a failure too. QVERIFY cannot stand here, since it returns without a
    // value from a function that must return a path, so qFatal ends the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
    // The file is closed, and its buffer written out, when the QFile goes out of scope on return;
    // a child started afterwards reads the whole content.
    return file.fileName();
}

bool ImportProcessTest::import(const QString &path, QString *error)
{
    // The temporary import lives to the end of this expression, so it outlasts the blocking call.
    // The model itself is dropped at once.
    return makeImport()->importNow(path, error) != nullptr;
}

std::unique_ptr<ImportProcess> ImportProcessTest::makeImport(int wallSeconds, int memoryMiB)
{
    auto import = std::make_unique<ImportProcess>();
    import->setProgram(QStringLiteral(VIEWER_EXECUTABLE));
    // Starting from the defaults keeps every limit that is not set here, such as cpuSeconds.
    ImportLimits limits = ImportLimits::defaults();
    limits.wallSeconds = wallSeconds;
    limits.memoryMiB = memoryMiB;
    import->setLimits(limits);
    return import;
}

// Once it runs the viewer's executable: before, it is a copy of the test,
// whose crash handlers would answer a signal.
qint64 ImportProcessTest::stopChild(const ImportProcess &import)
{
    const qint64 pid = childOf(import);
    // Callers check for a pid above 0, so this ends their test before they signal anything. Passed
    // on to kill(), 0 would address the test's whole process group.
    if (pid <= 0)
        return 0;
    // The link in /proc names the file with symbolic links resolved. Without the canonical form
    // here the two might never match, and the loop would run out its 20 seconds.
    const QString executable = QFileInfo(QStringLiteral(VIEWER_EXECUTABLE)).canonicalFilePath();
    const QString link = QStringLiteral("/proc/%1/exe").arg(pid);
    // The loop polls without running the event loop, so no timer or process event of the import is
    // handled in the meantime. SIGSTOP follows in either case, and the child can neither catch nor
    // ignore it.
    QDeadlineTimer deadline(20000);
    while (QFileInfo(link).symLinkTarget() != executable && !deadline.hasExpired()) {
    }
    ::kill(pid_t(pid), SIGSTOP);
    return pid;
}

void ImportProcessTest::opensAnObjWrittenHere()
{
    const QString path = write(QStringLiteral("square.obj"), squareObj);
    const auto import = makeImport();
    Watched watched(*import);
    import->start(path);
    // Checked before the event loop has run, so start() itself must put the import into the
    // running state.
    QVERIFY(import->isRunning());
    QCOMPARE(import->path(), path);
    QVERIFY(watched.imported.wait(30000));
    QCOMPARE(watched.failed.size(), 0);
    QVERIFY(!import->isRunning());

    const auto model = watched.imported[0][0].value<std::shared_ptr<ModelData>>();
    QVERIFY(model);
    QCOMPARE(model->meshes.size(), std::size_t(1));
    const ModelData::Mesh &mesh = model->meshes[0];
    // Two triangles of three corners each; the quad is not kept as one face.
    QCOMPARE(mesh.indices.size(), std::size_t(6));
    // Every triangle's corners are corners of the square, and every corner is used.
    QVector<QVector3D> used;
    // Positions lie flat as x, y, z, so index 2 reads elements 6, 7 and 8. Corners are compared by
    // value because the order and number of stored vertices are left open.
    for (const quint32 index : mesh.indices) {
        const QVector3D corner(mesh.positions[3 * index], mesh.positions[3 * index + 1],
                               mesh.positions[3 * index + 2]);
        QVERIFY2(
            squareCorners.contains(corner),
            qPrintable(QStringLiteral("%1 %2 %3").arg(corner.x()).arg(corner.y()).arg(corner.z())));
        if (!used.contains(corner))
            used.append(corner);
    }
    // The two triangles share two corners, so their six indices come down to four different
    // positions.
    QCOMPARE(used.size(), 4);

    // Progress rises to 1, and 1 comes last.
    QVERIFY(!watched.progressed.isEmpty());
    // Starting at 0 also rejects a negative first fraction. Equal neighbours pass, since progress
    // may stand still but not fall.
    double previous = 0.0;
    for (const QList<QVariant> &arguments : watched.progressed) {
        const double fraction = arguments[0].toDouble();
        QVERIFY(fraction >= previous && fraction <= 1.0);
        previous = fraction;
    }
    QCOMPARE(previous, 1.0);
    // The QProcess may still exist when the answer arrives, so the check repeats while events are
    // handled.
    QTRY_VERIFY(import->findChildren<QProcess *>().isEmpty());
}

void ImportProcessTest::importNowWaitsForTheAnswer()
{
    const auto import = makeImport();
    // The marker shows that a success empties the error string rather than leaving the old text in
    // it.
    QString error = QStringLiteral("untouched");
    const std::unique_ptr<ModelData> model =
        import->importNow(write(QStringLiteral("square.obj"), squareObj), &error);
    QVERIFY(model);
    QCOMPARE(error, QString());
    QCOMPARE(model->meshes.size(), std::size_t(1));

    // The same object is used again, so this also covers an import that follows a finished one.
    const QString missing = folder->filePath(QStringLiteral("missing.obj"));
    QVERIFY(!import->importNow(missing, &error));
    QCOMPARE(error, QStringLiteral("cannot open \"%1\": there is no such file").arg(missing));
}

// The capture makes its context while the child reads; an answer that comes
// before the wait begins must still end it.
void ImportProcessTest::importNowTakesAnAnswerThatCameMeanwhile()
{
    const auto import = makeImport();
    const QString path = write(QStringLiteral("square.obj"), squareObj);
    bool ranMeanwhile = false;
    // Passed to importNow() as its callback. It runs the event loop until the import has ended, so
    // the answer is already in before the wait starts. The timer has the import as its context and
    // dies with it, so it cannot fire on a destroyed object.
    const auto answerFirst = [&] {
        ranMeanwhile = true;
        QVERIFY(QTest::qWaitFor([&] { return !import->isRunning(); }, 30000));
        // A wait that missed the answer would never end: the watchdog ends it.
        QTimer::singleShot(30000, import.get(), [&] { import->cancel(); });
    };
    QString error = QStringLiteral("untouched");
    const std::unique_ptr<ModelData> model = import->importNow(path, &error, answerFirst);
    // Without this the test could pass although the callback was never called.
    QVERIFY(ranMeanwhile);
    QVERIFY2(model, qPrintable(error));
    // Ended by the answer, not by the watchdog's cancel.
    QCOMPARE(error, QString());
    QCOMPARE(model->meshes.size(), std::size_t(1));
}

void ImportProcessTest::brokenFilesFailWithOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << "empty.obj" << QByteArray();
    QTest::newRow("truncated STL") << "cut.stl" << truncatedStl();
    // Both noise rows hold identical bytes, so only the file's suffix differs between them.
    QTest::newRow("random bytes") << "noise.ply" << randomBytes(4096);
    QTest::newRow("random bytes as glTF") << "noise.glb" << randomBytes(4096);
    QTest::newRow("text as FBX") << "words.fbx" << QByteArray("no model here\n");
}

// The importer's own line, after the file's name; never a crash.
void ImportProcessTest::brokenFilesFailWithOneLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = write(name, content);
    const auto import = makeImport();
    Watched watched(*import);
    import->start(path);
    QTRY_VERIFY_WITH_TIMEOUT(watched.answered(), 30000);
    QCOMPARE(watched.imported.size(), 0);
    QCOMPARE(watched.failed.size(), 1);
    const QString line = watched.failure();
    const QString head = QStringLiteral("cannot open \"%1\": ").arg(path);
    // The line must go on after the prefix: a file name without a reason is not enough.
    QVERIFY2(line.startsWith(head) && line.size() > head.size(), qPrintable(line));
    QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));
    // A child killed by a signal is reported as "the importer crashed (signal N)", as in
    // childsDeathGivesItsLine_data(). Here it has to refuse the file itself.
    QVERIFY2(!line.contains(QLatin1String("crashed")) && !line.contains(QLatin1String("broken")),
             qPrintable(line));
}

// The child's own line, that no reader takes the file, comes in the
// language the viewer speaks, --lang's as much as the system's.
void ImportProcessTest::theChildSpeaksTheViewersLanguage()
{
    const char *source =
        "not a model this viewer reads: it reads glTF 2.0, OBJ, PLY, STL, FBX and COLLADA";
    const QString path = write(QStringLiteral("noise.ply"), randomBytes(4096));
    QString expected;
    QString error;
    {
        // The import has to run inside this block, while the Russian translation is installed; the
        // expected text is looked up under the same conditions.
        InterfaceLanguage russian(InterfaceLanguage::Language::Russian);
        russian.install();
        expected = QCoreApplication::translate("ModelSniffer", source);
        QVERIFY(!import(path, &error));
    }
    // Children inherit this environment, and later tests compare English lines. It is set before
    // the checks because a failing one leaves the function at once.
    qputenv("LANGUAGE", "en");
    // translate() returns the source text when it finds no translation. The comparison below would
    // then prove nothing about the language.
    QVERIFY2(expected != QLatin1String(source), "no Russian catalogue");
    QVERIFY2(error.endsWith(QStringLiteral(": ") + expected), qPrintable(error));
}

void ImportProcessTest::filesRefusedWithoutAChild_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << "missing"
                             << "there is no such file";
    QTest::newRow("dangling link") << "dangling link"
                                   << "the link leads nowhere";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
    QTest::newRow("FIFO") << "fifo"
                          << "it is not a regular file";
    QTest::newRow("no permission") << "unreadable"
                                   << "permission denied";
}

void ImportProcessTest::filesRefusedWithoutAChild()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    // Every kind uses the same name with a supported suffix, so the refusal cannot come from the
    // name. "missing" needs no branch: nothing is created at the path.
    QString path = folder->filePath(QStringLiteral("model.obj"));
    if (kind == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(folder->filePath(QStringLiteral("gone.obj")), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("model.obj")));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally blocks until a writer comes, so such a path has to
        // be refused before anything opens it.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("unreadable")) {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        write(QStringLiteral("model.obj"), squareObj);
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    const auto import = makeImport();
    Watched watched(*import);
    import->start(path);
    // Looked up straight after start(), before any event is handled: no child may be running. The
    // failure must not be emitted from within start() either, but arrive once the event loop runs.
    QVERIFY(!childOf(*import));
    QCOMPARE(watched.failed.size(), 0);
    QTRY_VERIFY(watched.answered());
    QCOMPARE(watched.failure(), QStringLiteral("cannot open \"%1\": %2").arg(path, problem));
    QCOMPARE(watched.imported.size(), 0);
}

void ImportProcessTest::memoryLimitEndsTheImport()
{
    if (!ImportLimits::limitsMemory())
        QSKIP("AddressSanitizer's shadow memory leaves no room for a memory limit");
    const QString path = write(QStringLiteral("billion.ply"), billionVertexPly);
    // A billion vertices of three 4-byte floats need 12 GB, far above these 64 MiB, while the file
    // carries 36 bytes of them, enough for three.
    const auto import = makeImport(60, 64);
    Watched watched(*import);
    import->start(path);
    QTRY_VERIFY_WITH_TIMEOUT(watched.answered(), 30000);
    QCOMPARE(watched.failure(),
             QStringLiteral("cannot open \"%1\": the import needed more than 64 MiB").arg(path));
}

// An OBJ whose material names a PNG of 60000 × 60000 pixels in a few bytes.
void ImportProcessTest::imageBombDoesNotTakeTheViewer()
{
    // Signature, IHDR of 60000 × 60000 RGBA, one IDAT of 1000 zero bytes, IEND.
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d494844520000ea600000ea60080600000080d27542000000114944415478"
        "da63601805a360140c77000003e80001ce494c580000000049454e44ae426082");
    write(QStringLiteral("bomb.png"), png);
    write(QStringLiteral("bomb.mtl"), "newmtl bomb\nKd 1 1 1\nmap_Kd bomb.png\n");
    // The text from the first 'v' on, which is at index 11, leaves out the comment line. The
    // material is named before the faces, so it applies to both.
    const QString path =
        write(QStringLiteral("bomb.obj"),
              "mtllib bomb.mtl\nusemtl bomb\n" + squareObj.mid(squareObj.indexOf('v')));
    // Decoded at 4 bytes a pixel the image would take 60000 × 60000 × 4 bytes, or 14.4 GB, so it
    // cannot fit into 512 MiB.
    const auto import = makeImport(60, 512);
    Watched watched(*import);
    import->start(path);
    QTRY_VERIFY_WITH_TIMEOUT(watched.answered(), 30000);
    // Either outcome passes: a refusal with its line, or a model. Only a crash, a missing answer
    // or an oversized image fails the test.
    if (!watched.failed.isEmpty()) {
        QVERIFY2(watched.failure().startsWith(QStringLiteral("cannot open \"%1\": ").arg(path)),
                 qPrintable(watched.failure()));
        QVERIFY(!watched.failure().contains(QLatin1String("crashed")));
        return;
    }
    // Imported without the image, or with one no larger than any the viewer takes.
    const auto model = watched.imported[0][0].value<std::shared_ptr<ModelData>>();
    for (const QImage &image : model->images)
        QVERIFY(image.width() <= 16384 && image.height() <= 16384);
}

void ImportProcessTest::hangingChildMeetsTheClock()
{
    // A stopped child uses no processor time, so only the wall clock can end this import.
    const auto import = makeImport(1);
    Watched watched(*import);
    const QString path = write(QStringLiteral("square.obj"), squareObj);
    import->start(path);
    const qint64 pid = stopChild(*import);
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(watched.answered(), 20000);
    QCOMPARE(watched.failure(),
             QStringLiteral("cannot open \"%1\": the import took longer than 1 s").arg(path));
    // SIGTERM would stay pending in a stopped process, whereas SIGKILL ends it without a SIGCONT.
    QTRY_VERIFY(isReaped(pid));
    QVERIFY(!import->isRunning());
}

void ImportProcessTest::childsDeathGivesItsLine_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("problem");
    QTest::newRow("SIGSEGV") << int(SIGSEGV) << "the importer crashed (signal 11)";
    QTest::newRow("SIGKILL") << int(SIGKILL) << "the importer crashed (signal 9)";
    QTest::newRow("SIGABRT") << int(SIGABRT) << "the importer crashed (signal 6)";
    // SIGXCPU is what the kernel sends when the processor time limit is passed, so it is reported
    // as a time limit, with the seconds from cpuSeconds, and not as a crash.
    QTest::newRow("SIGXCPU") << int(SIGXCPU) << "the import took longer than 7 s";
}

void ImportProcessTest::childsDeathGivesItsLine()
{
    QFETCH(int, signal);
    QFETCH(QString, problem);
    const auto import = makeImport();
    ImportLimits limits = import->limits();
    // Unlike the 60 seconds of wall time, so the number in the line shows which limit it quotes.
    limits.cpuSeconds = 7;
    import->setLimits(limits);
    Watched watched(*import);
    const QString path = write(QStringLiteral("square.obj"), squareObj);
    import->start(path);
    const qint64 pid = stopChild(*import);
    QVERIFY(pid > 0);
    // Delivered once the child runs again, wherever it stood.
    ::kill(pid_t(pid), signal);
    ::kill(pid_t(pid), SIGCONT);
    QTRY_VERIFY_WITH_TIMEOUT(watched.answered(), 20000);
    QCOMPARE(watched.failure(), QStringLiteral("cannot open \"%1\": %2").arg(path, problem));
    QTRY_VERIFY(isReaped(pid));
}

void ImportProcessTest::cancelKillsTheChildAndNothingFollows()
{
    const auto import = makeImport();
    Watched watched(*import);
    const QString path = write(QStringLiteral("square.obj"), squareObj);
    import->start(path);
    const qint64 pid = stopChild(*import);
    QVERIFY(pid > 0);
    import->cancel();
    // The import counts as ended as soon as cancel() returns, while the reaping may take a few
    // more events.
    QVERIFY(!import->isRunning());
    QTRY_VERIFY(isReaped(pid));

    // A second import's answer comes after anything the first could still send.
    import->start(path);
    QVERIFY(watched.imported.wait(30000));
    // The spies cover both imports, so one model and no failure means that the cancelled one sent
    // nothing.
    QCOMPARE(watched.imported.size(), 1);
    QCOMPARE(watched.failed.size(), 0);
    QTRY_VERIFY(import->findChildren<QProcess *>().isEmpty());
}

void ImportProcessTest::destroyingEndsTheChild()
{
    auto import = makeImport();
    import->start(write(QStringLiteral("square.obj"), squareObj));
    const qint64 pid = stopChild(*import);
    QVERIFY(pid > 0);
    import.reset();
    // Checked once, without waiting: the destructor must have killed and reaped the child before
    // it returns.
    QVERIFY(isReaped(pid));
}

// Gives the test a QCoreApplication, whose event loop QProcess and the timers need, without a
// display.
QTEST_GUILESS_MAIN(ImportProcessTest)
#include "tst_importprocess.moc"

// A file the user names for output is written as they meant it: a regular
// file replaced whole or not at all, a device or a FIFO written in place and
// never replaced, anything else refused, and a failed write told.
#include "SpecialFiles.h"
#include "cli/OutputFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Writes through OutputFile to different kinds of target, then asks the file system what became of
// them. Every test run starts with a fresh temporary folder. The table-driven test has prepare()
// set up the target there, goes through open, write and commit, and compares the outcome, the
// error text and the kind of file left behind. Further tests cover an abandoned write, a FIFO with
// its reader already open, and a descriptor opened for appending.
const QByteArray written = QByteArrayLiteral("the new content\n");
const QByteArray earlier = QByteArrayLiteral("what was there before\n");

bool isSymbolicLink(const QString &path)
{
    struct stat status = {};
    // lstat looks at the link itself; stat would follow it and report the target.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which still fails the comparisons here, since
    // they all expect some content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Unix socket bound to `path`, as a server leaves one; its descriptor.
int boundSocket(const QString &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A name that fills sun_path completely is refused too, because the terminating null needs the
    // last byte. The address starts zeroed, so the copied name ends in one.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding is what creates the socket's file. If it fails, the descriptor is closed here, as
    // the caller gets only -1.
    if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class OutputFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesWhatTheNameIs_data();
    void writesWhatTheNameIs();
    void failedWriteLeavesTheFileAsItWas();
    void fifoIsWrittenInPlace();
    void descriptorIsWrittenThrough();

private:
    // Makes what a row's name stands for; false when it cannot be made here.
    bool prepare(const QString &what, QString *path);

    std::unique_ptr<QTemporaryDir> folder;
    // -1 while no socket is open. prepare() sets it and cleanup() closes it, so the socket stays
    // bound while its row runs.
    int socket = -1;
};

void OutputFileTest::init()
{
    // Assigning the new folder deletes the previous one with everything in it, so no row sees
    // another's files.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void OutputFileTest::cleanup()
{
    if (socket >= 0)
        ::close(socket);
    // Without this reset, the next cleanup would close the same number again, which may by then
    // belong to another open file.
    socket = -1;
}

bool OutputFileTest::prepare(const QString &what, QString *path)
{
    // An empty path means failure. Three kinds need nothing made: the directory is the folder
    // itself, while "out" and "missing/out" are only names.
    if (what == "null device")
        *path = specialfiles::nullDevice(folder->path());
    else if (what == "full device")
        *path = specialfiles::fullDevice(folder->path());
    else if (what == "socket")
        *path = (socket = boundSocket(folder->filePath(QStringLiteral("socket")))) >= 0
                    ? folder->filePath(QStringLiteral("socket"))
                    : QString();
    else if (what == "directory")
        *path = folder->path();
    else if (what == "in a missing folder")
        *path = folder->filePath(QStringLiteral("missing/out"));
    else if (what == "new file")
        *path = folder->filePath(QStringLiteral("out"));
    else if (what == "regular file")
        *path = writeFile(folder->filePath(QStringLiteral("out")), earlier)
                    ? folder->filePath(QStringLiteral("out"))
                    : QString();
    else if (what == "link to a regular file")
        *path = writeFile(folder->filePath(QStringLiteral("target")), earlier) &&
                        QFile::link(folder->filePath(QStringLiteral("target")),
                                    folder->filePath(QStringLiteral("link")))
                    ? folder->filePath(QStringLiteral("link"))
                    : QString();
    return !path->isEmpty();
}

void OutputFileTest::writesWhatTheNameIs_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("commits");
    // A piece of text that the error must contain; rows that commit leave it empty and never look
    // at it.
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("kindAfter");

    QTest::newRow("new file") << "new file" << true << true << "" << "regular";
    QTest::newRow("regular file") << "regular file" << true << true << "" << "regular";
    QTest::newRow("link to a regular file")
        << "link to a regular file" << true << true << "" << "regular";
    QTest::newRow("null device") << "null device" << true << true << "" << "character device";
    // This device opens and accepts the write, so the lack of space comes out only at commit. The
    // expected text is taken from strerror, so it matches the system's own wording.
    QTest::newRow("full device") << "full device" << true << false
                                 << QString::fromLocal8Bit(std::strerror(ENOSPC))
                                 << "character device";
    QTest::newRow("directory") << "directory" << false << false << "directory" << "directory";
    QTest::newRow("socket") << "socket" << false << false << "socket" << "socket";
    QTest::newRow("in a missing folder")
        << "in a missing folder" << false << false << "missing/out" << "missing";
}

void OutputFileTest::writesWhatTheNameIs()
{
    QFETCH(QString, what);
    QFETCH(bool, opens);
    QFETCH(bool, commits);
    QFETCH(QString, told);
    QFETCH(QString, kindAfter);
    QString path;
    if (!prepare(what, &path))
        QSKIP("cannot be made here");

    OutputFile file(path);
    QCOMPARE(file.open(), opens);
    if (opens) {
        QCOMPARE(file.device().write(written), qint64(written.size()));
        QCOMPARE(file.commit(), commits);
    }
    // Holds for targets that never opened as well, since their rows also have commits as false.
    QCOMPARE(file.error().isEmpty(), commits);
    if (!commits) {
        QVERIFY2(file.error().startsWith(QStringLiteral("cannot write \"%1\": ").arg(path)),
                 qPrintable(file.error()));
        QVERIFY2(file.error().contains(told), qPrintable(file.error()));
    }
    // Checked after failures too: a refused directory or socket must still be there, and a missing
    // file must not have appeared.
    QCOMPARE(specialfiles::kindOf(path), kindAfter);
    if (kindAfter == QLatin1String("regular"))
        QCOMPARE(contentOf(path), written);
    // Had the link itself been replaced by a regular file, the kind and content checks above would
    // still pass. Only this one tells the difference.
    if (what == QLatin1String("link to a regular file"))
        QVERIFY(isSymbolicLink(path));
}

void OutputFileTest::failedWriteLeavesTheFileAsItWas()
{
    QString path;
    QVERIFY(prepare(QStringLiteral("regular file"), &path));
    OutputFile file(path);
    QVERIFY(file.open());
    // Four of the sixteen bytes, so that there is a partial output to discard.
    QCOMPARE(file.device().write(written.left(4)), qint64(4));
    QVERIFY(!file.abandon(QStringLiteral("the encoder gave up")));
    QVERIFY2(file.error().endsWith(QStringLiteral(": the encoder gave up")),
             qPrintable(file.error()));
    QCOMPARE(contentOf(path), earlier);
    // "out" must be the only file left, so a leftover temporary file fails here.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{QStringLiteral("out")});
}

// The reader is there first, as a pipe's reader is; the FIFO stays a FIFO.
void OutputFileTest::fifoIsWrittenInPlace()
{
    const QString path = folder->filePath(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer, and the writer comes later in this
    // same thread.
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    OutputFile file(path);
    QVERIFY2(file.open(), qPrintable(file.error()));
    QCOMPARE(file.device().write(written), qint64(written.size()));
    QVERIFY2(file.commit(), qPrintable(file.error()));
    // Twice the expected length, so that surplus output would show up in the comparison and not be
    // cut off.
    QByteArray read(written.size() * 2, '\0');
    const ssize_t length = ::read(reader, read.data(), size_t(read.size()));
    ::close(reader);
    QCOMPARE(read.left(int(length)), written);
    QCOMPARE(specialfiles::kindOf(path), QStringLiteral("fifo"));
}

// As `--capture /dev/stdout >> file` has it: the shell's file keeps what it
// had, and gets the output after it.
void OutputFileTest::descriptorIsWrittenThrough()
{
    QString path;
    QVERIFY(prepare(QStringLiteral("regular file"), &path));
    // Opened without O_TRUNC, so the earlier content stays, and O_APPEND puts each write at the
    // file's end.
    const int appending = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
    QVERIFY(appending >= 0);
    OutputFile file(QStringLiteral("/dev/fd/%1").arg(appending));
    QVERIFY2(file.open(), qPrintable(file.error()));
    QCOMPARE(file.device().write(written), qint64(written.size()));
    QVERIFY2(file.commit(), qPrintable(file.error()));
    // Still the program's to close.
    QCOMPARE(::close(appending), 0);
    // Both parts in order, 22 bytes and then 16. Replacing or truncating the file would lose the
    // first part.
    QCOMPARE(contentOf(path), earlier + written);
}

QTEST_GUILESS_MAIN(OutputFileTest)
#include "tst_outputfile.moc"

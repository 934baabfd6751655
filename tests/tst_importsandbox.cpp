/*
 * Checks which system calls a process can still make after ImportSandbox::apply(). Each data row
 * forks a child that applies the sandbox, makes one call through attempt() and passes the result
 * back as its exit status, which the parent compares with the errno the row expects. The fork
 * keeps the restrictions out of the test process, which has to stay free for the following rows.
 */
#include "model/ImportSandbox.h"

#include <QTemporaryFile>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Each probe runs in a child of its own, which closes itself off first and
// exits with 0 where the call worked, else with its errno.
namespace {

enum class Probe
{
    ReadFile,
    MapMemory,
    WriteStandardError,
    OpenForWriting,
    OpenToCreate,
    WriteOtherDescriptor,
    CreateSocket,
    Execute,
    Fork,
    StartThread,
    MapExecutable,
};

int attempt(Probe probe, const char *file)
{
    char byte = 0;
    switch (probe) {
    case Probe::ReadFile: {
        const int fd = open(file, O_RDONLY | O_CLOEXEC);
        // The test's file begins with 'v'; a byte that stayed 0 shows that nothing was read.
        return fd >= 0 && read(fd, &byte, 1) == 1 && byte == 'v' ? 0 : errno;
    }
    case Probe::MapMemory:
        return mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
                       MAP_FAILED
                   ? 0
                   : errno;
    case Probe::WriteStandardError:
        // An empty write makes the system call without adding anything to the test's output.
        return write(2, "", 0) == 0 ? 0 : errno;
    case Probe::OpenForWriting:
        return open(file, O_WRONLY) >= 0 ? 0 : errno;
    case Probe::OpenToCreate:
        // Opened for reading only, so a refusal can be due to O_CREAT alone and not to write
        // access.
        return open((std::string(file) + ".new").c_str(), O_RDONLY | O_CREAT, 0600) >= 0 ? 0
                                                                                         : errno;
    case Probe::WriteOtherDescriptor: {
        // Opened before the sandbox closed.
        return write(3, "x", 1) == 1 ? 0 : errno;
    }
    case Probe::CreateSocket:
        return socket(AF_INET, SOCK_STREAM, 0) >= 0 ? 0 : errno;
    case Probe::Execute: {
        char *const arguments[] = {const_cast<char *>("/bin/true"), nullptr};
        // execv() returns only when it fails; on success the exit status would be that of the new
        // program.
        execv("/bin/true", arguments);
        return errno;
    }
    case Probe::Fork: {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(0);
        return pid > 0 ? 0 : errno;
    }
    case Probe::StartThread: {
        pthread_t thread;
        // The pthread functions return their error number and do not set errno.
        const int started = pthread_create(
            &thread, nullptr, [](void *) -> void * { return nullptr; }, nullptr);
        return started == 0 ? pthread_join(thread, nullptr) : started;
    }
    case Probe::MapExecutable:
        return mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
                       MAP_FAILED
                   ? 0
                   : errno;
    }
    // Reached only with a value outside the enum; masked to 8 bits it becomes 255, which no row
    // expects.
    return -1;
}

} // namespace

class ImportSandboxTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyWhatAnImporterNeedsIsAllowed_data();
    void onlyWhatAnImporterNeedsIsAllowed();
};

void ImportSandboxTest::onlyWhatAnImporterNeedsIsAllowed_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("error");
    QTest::newRow("read a file") << int(Probe::ReadFile) << 0;
    QTest::newRow("map memory") << int(Probe::MapMemory) << 0;
    QTest::newRow("write standard error") << int(Probe::WriteStandardError) << 0;
    QTest::newRow("open for writing") << int(Probe::OpenForWriting) << EPERM;
    QTest::newRow("open to create") << int(Probe::OpenToCreate) << EPERM;
#ifdef VIEWER_SANITIZED
    // The sanitizers probe memory by writing it to a pipe of their own, which
    // their builds' filter allows: any descriptor is written there.
    QTest::newRow("write another descriptor, sanitized") << int(Probe::WriteOtherDescriptor) << 0;
#else
    // The file name reaches attempt() here as well, but this probe uses descriptor 3, which the
    // child prepares before the sandbox closes.
    QTest::newRow("write another descriptor") << int(Probe::WriteOtherDescriptor) << EPERM;
#endif
    QTest::newRow("create a socket") << int(Probe::CreateSocket) << EPERM;
    QTest::newRow("execute a program") << int(Probe::Execute) << EPERM;
    QTest::newRow("fork") << int(Probe::Fork) << EPERM;
    QTest::newRow("start a thread") << int(Probe::StartThread) << 0;
    QTest::newRow("map executable memory") << int(Probe::MapExecutable) << EPERM;
}

void ImportSandboxTest::onlyWhatAnImporterNeedsIsAllowed()
{
    if (!ImportSandbox::available())
        QSKIP("no seccomp here");
    QFETCH(int, probe);
    QFETCH(int, error);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("v 0 0 0\n");
    // Without the flush the line could still sit in this process's buffer, and the child would
    // read an empty file.
    file.flush();
    const QByteArray name = QFile::encodeName(file.fileName());

    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        // Descriptor 3 for the probe that writes to it.
        const int other = open("/dev/null", O_WRONLY);
        // Only the child's descriptor table changes, so whatever the test had open as 3 stays
        // intact. Exits 254 and 255 mark a failed setup, apart from the small errno values
        // expected.
        if (other < 0 || dup2(other, 3) < 0)
            _exit(254);
        QString problem;
        if (!ImportSandbox::apply(&problem))
            _exit(255);
        // _exit() skips the exit handlers and stream buffers copied from the parent. An exit
        // status holds 8 bits, hence the mask.
        _exit(attempt(Probe(probe), name.constData()) & 0xff);
    }
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    // A child killed by a signal fails here: a forbidden call must return EPERM and leave the
    // process alive.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), error);
}

QTEST_APPLESS_MAIN(ImportSandboxTest)
#include "tst_importsandbox.moc"

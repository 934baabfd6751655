#include "cli/OutputFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// /dev/stdout, /dev/fd/3 and their like name a descriptor that the program
// already holds, and are written through it, as shells do: opening the name
// anew would check its target's permissions again, and replace or truncate
// a file that the shell appends to. -1 for any other name.
int descriptorNamed(const QString &name)
{
#ifdef Q_OS_UNIX
    if (name == QLatin1String("/dev/stdout"))
        return 1;
    if (name == QLatin1String("/dev/stderr"))
        return 2;
    for (const QLatin1String folder :
         {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")}) {
        bool number = false;
        const int descriptor =
            name.startsWith(folder) ? name.mid(folder.size()).toInt(&number) : -1;
        if (number && descriptor >= 0)
            return descriptor;
    }
#else
    Q_UNUSED(name)
#endif
    return -1;
}

} // namespace

OutputFile::OutputFile(const QString &name) : name(name), whole(name), stream(name) {}

bool OutputFile::open()
{
    const int descriptor = descriptorNamed(name);
    if (descriptor >= 0) {
        streaming = true;
        return stream.open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
               fail(stream.errorString());
    }
    switch (kindOf(name)) {
    case Kind::Missing:
    case Kind::Regular:
        return whole.open(QIODevice::WriteOnly) || fail(whole.errorString());
    case Kind::Stream:
        streaming = true;
        return stream.open(QIODevice::WriteOnly) || fail(stream.errorString());
    case Kind::Directory:
        return fail(QCoreApplication::translate("OutputFile", "it is a directory"));
    case Kind::Socket:
        return fail(QCoreApplication::translate("OutputFile", "it is a socket"));
    case Kind::BlockDevice:
        return fail(QCoreApplication::translate("OutputFile", "it is a block device"));
    }
    return false;
}

QIODevice &OutputFile::device()
{
    if (streaming)
        return stream;
    return whole;
}

// A buffered file takes the text into memory; only flushing it shows whether
// the file itself took it.
bool OutputFile::commit()
{
    if (!streaming)
        return whole.commit() || fail(whole.errorString());
    const bool written = stream.error() == QFileDevice::NoError && stream.flush();
    if (!written)
        return fail(stream.errorString());
    stream.close();
    return stream.error() == QFileDevice::NoError || fail(stream.errorString());
}

bool OutputFile::abandon(const QString &reason)
{
    const QFileDevice &written = streaming ? static_cast<QFileDevice &>(stream) : whole;
    fail(written.error() != QFileDevice::NoError ? written.errorString() : reason);
    if (!streaming)
        whole.cancelWriting();
    return false;
}

OutputFile::Kind OutputFile::kindOf(const QString &name)
{
    const QFileInfo info(name);
    if (!info.exists())
        return Kind::Missing;
    if (info.isDir())
        return Kind::Directory;
    if (info.isFile())
        return Kind::Regular;
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (stat(QFile::encodeName(name).constData(), &status) == 0) {
        if (S_ISSOCK(status.st_mode))
            return Kind::Socket;
        if (S_ISBLK(status.st_mode))
            return Kind::BlockDevice;
    }
#endif
    return Kind::Stream;
}

bool OutputFile::fail(const QString &reason)
{
    problem =
        QCoreApplication::translate("OutputFile", "cannot write \"%1\": %2").arg(name, reason);
    return false;
}

#include "cli/OutputFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

OutputFile::OutputFile(const QString &name) : name(name), whole(name), stream(name) {}

bool OutputFile::open()
{
    switch (kindOf(name)) {
    case Kind::Missing:
    case Kind::Regular:
        return whole.open(QIODevice::WriteOnly) || fail(whole.errorString());
    case Kind::Stream:
        streaming = true;
        return stream.open(QIODevice::WriteOnly) || fail(stream.errorString());
    case Kind::Directory:
        return fail(QStringLiteral("it is a directory"));
    case Kind::Socket:
        return fail(QStringLiteral("it is a socket"));
    case Kind::BlockDevice:
        return fail(QStringLiteral("it is a block device"));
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
    problem = QStringLiteral("cannot write \"%1\": %2").arg(name, reason);
    return false;
}

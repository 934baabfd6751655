#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Device nodes and other files that are not regular, for the tests of what
// the program writes to them.
namespace specialfiles {

// What a name stands for, by stat(), which follows symbolic links.
inline QString kindOf(const QString &path)
{
    struct stat status = {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    if (S_ISREG(status.st_mode))
        return QStringLiteral("regular");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("directory");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("character device");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    return QStringLiteral("other");
}

// The character device `major`:`minor` as a node of the test's own in
// `folder`, where the test may make one (as root), so that a fault replaces
// no device of the system; else the system's `fallback`, which a test that
// is not root cannot replace. Empty when root cannot make nodes here.
inline QString characterDevice(const QDir &folder, const QString &name, unsigned major,
                               unsigned minor, const QString &fallback)
{
    if (geteuid() != 0)
        return fallback;
    const QString path = folder.filePath(name);
    if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(major, minor)) != 0)
        return QString();
    return path;
}

inline QString nullDevice(const QDir &folder)
{
    return characterDevice(folder, QStringLiteral("null"), 1, 3, QStringLiteral("/dev/null"));
}

inline QString fullDevice(const QDir &folder)
{
    return characterDevice(folder, QStringLiteral("full"), 1, 7, QStringLiteral("/dev/full"));
}

} // namespace specialfiles

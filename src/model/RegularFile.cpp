/*
 * Opens a path for reading in steps that each end in -1 and a message: check the name, open it,
 * check the descriptor, then compare the size with the limit. On success the caller owns the
 * descriptor. The helpers turn file types and errno values into those messages, and sizeText words
 * the limit.
 */
#include "model/RegularFile.h"

#include "model/PluralText.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("RegularFile", "it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("RegularFile", "it is a FIFO, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("RegularFile", "it is a device, not a file");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("RegularFile", "it is a socket, not a file");
    return QCoreApplication::translate("RegularFile", "it is not a regular file");
}

QString errnoProblem(int error)
{
    // ENOTDIR means that a part of the path before its last name is not a folder, so for the user
    // the file does not exist either.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QCoreApplication::translate("RegularFile", "no such file");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("RegularFile",
                                           "permission denied: the file cannot be read");
    case ELOOP:
        return QCoreApplication::translate("RegularFile", "too many symbolic links");
    default:
        return QCoreApplication::translate("RegularFile", "the file cannot be read: %1")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace

int RegularFile::open(const QString &path, qint64 sizeLimit, qint64 *size, QString *problem)
{
    if (path.isEmpty()) {
        *problem = QCoreApplication::translate("RegularFile", "no file named");
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // stat() follows symbolic links, so a link to a regular file is accepted.
    if (::stat(name.constData(), &status) != 0) {
        *problem = errnoProblem(errno);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        *problem = notAFile(status.st_mode);
        return -1;
    }
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // from becoming the process's controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *problem = errnoProblem(errno);
        return -1;
    }
    // The name may have come to mean another file since stat(), so the descriptor itself decides.
    // The message is made before close(), which can change errno.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *problem = S_ISREG(status.st_mode) ? errnoProblem(errno) : notAFile(status.st_mode);
        ::close(fd);
        return -1;
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A file of exactly `sizeLimit` bytes still passes. The size is the one fstat() gave for the
    // open file.
    if (qint64(status.st_size) > sizeLimit) {
        *problem = QCoreApplication::translate("RegularFile",
                                               "the file is larger than the %1 this viewer reads")
                       .arg(sizeText(sizeLimit));
        ::close(fd);
        return -1;
    }
    *size = qint64(status.st_size);
    return fd;
}

// Divides by 1024 until the value is below that or the unit is TiB: 1536 becomes 1.5 KiB, and
// 268435456 takes two steps to 256 MiB.
QString RegularFile::sizeText(qint64 bytes)
{
    const char *const units[] = {
        nullptr, QT_TRANSLATE_NOOP("RegularFile", "KiB"), QT_TRANSLATE_NOOP("RegularFile", "MiB"),
        QT_TRANSLATE_NOOP("RegularFile", "GiB"), QT_TRANSLATE_NOOP("RegularFile", "TiB")};
    int unit = 0;
    double value = double(bytes);
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    // Plain bytes need singular and plural forms, and return before the null entry in `units`
    // could be used.
    if (unit == 0)
        return PluralText::orEnglish(
                   QCoreApplication::translate("RegularFile", "%1 byte(s)", nullptr, int(bytes)),
                   int(bytes))
            .arg(bytes);
    // Two significant digits below 10, four from there on, so that 1000 to 1023 are not written
    // with an exponent.
    return QStringLiteral("%1 %2").arg(QString::number(value, 'g', value < 10 ? 2 : 4),
                                       QCoreApplication::translate("RegularFile", units[unit]));
}

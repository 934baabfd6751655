#pragma once

#include <QString>
#include <QtGlobal>

// Opens a file for reading only when it is a regular file: a FIFO or a
// device is never opened, since opening or reading one can block for ever.
// The name is checked with stat() first and the open descriptor again with
// fstat(), and the open itself does not block (O_NONBLOCK), so a FIFO put in
// the file's place between the two does not hang the reader either.
class RegularFile
{
public:
    // The open descriptor (close it with ::close), or -1 with `problem` set
    // to one line that does not name the file: it does not exist, is a
    // folder, a FIFO, a device or a socket, cannot be read, or is larger
    // than `sizeLimit` bytes. `size` gets the file's size.
    static int open(const QString &path, qint64 sizeLimit, qint64 *size, QString *problem);

    // "1 GiB", "256 MiB", "12 KiB", "7 bytes".
    static QString sizeText(qint64 bytes);
};

#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

class QIODevice;

// A file the user names for the program's output, written as they meant it.
// A regular file, or a new one, is replaced whole once everything it holds
// is written, so that a failure leaves the earlier file as it was. A
// character device or a FIFO (/dev/null, a pipe) is written directly and
// never replaced, as is a descriptor the program holds (/dev/stdout). A
// directory, a socket or a block device is refused.
class OutputFile
{
public:
    explicit OutputFile(const QString &name);

    // False, with error() saying why, when the name cannot be written.
    bool open();
    // What the output is written to, once open.
    QIODevice &device();
    // Makes what was written the file's content; false, with error() saying
    // why, when any of it did not arrive.
    bool commit();
    // Gives up what was written after a writer failed with `reason`: a regular
    // file stays as it was. Always false; error() gives the device's own reason
    // where it has one (a full disk), which says more than the writer's.
    bool abandon(const QString &reason);

    const QString &fileName() const { return name; }

    // "cannot write "<name>": <reason>"
    QString error() const { return problem; }

private:
    // What the name stands for when it exists, following symbolic links.
    enum class Kind
    {
        Missing,
        Regular,
        Stream,
        Directory,
        Socket,
        BlockDevice,
    };
    static Kind kindOf(const QString &name);
    bool fail(const QString &reason);

    const QString name;
    QSaveFile whole;
    QFile stream;
    bool streaming = false;
    QString problem;
};

/*
 * Answers assimp's file requests while it reads one model. Exists and Open both turn the requested
 * name into a disk path through realPathOf, so they agree on which file it means. Close deletes
 * the streams that Open hands out.
 */
#include "model/ModelFileSystem.h"

#include "model/RegularFile.h"
#include "model/RegularFileStream.h"

#include <QFile>
#include <cstring>
#include <sys/stat.h>

ModelFileSystem::ModelFileSystem(const std::string &assimpPath, const QString &realPath,
                                 qint64 sizeLimit)
    : assimpPath(assimpPath), realPath(realPath), sizeLimit(sizeLimit)
{
}

QString ModelFileSystem::realPathOf(const char *path) const
{
    // Only the exact name given to assimp is swapped, since it may carry an added extension that
    // no file on disk has.
    if (assimpPath == path)
        return realPath;
    return QFile::decodeName(path);
}

bool ModelFileSystem::Exists(const char *path) const
{
    struct stat status = {};
    return ::stat(QFile::encodeName(realPathOf(path)).constData(), &status) == 0
        && S_ISREG(status.st_mode);
}

char ModelFileSystem::getOsSeparator() const
{
    return '/';
}

Assimp::IOStream *ModelFileSystem::Open(const char *path, const char *mode)
{
    if (!mode || std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'))
        return nullptr;
    qint64 size = 0;
    QString problem;
    const int fd = RegularFile::open(realPathOf(path), sizeLimit, &size, &problem);
    if (fd < 0)
        return nullptr;
    auto *stream = new RegularFileStream(fd, size_t(size));
    // Assimp gets null here and so has nothing to pass to Close.
    if (!stream->isOpen()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

void ModelFileSystem::Close(Assimp::IOStream *stream)
{
    delete stream;
}

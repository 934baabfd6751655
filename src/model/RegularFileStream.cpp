/*
 * Lets assimp read through a C FILE made from an open descriptor. The stream owns both from the
 * constructor on; if no FILE could be made, reads give 0 and seeks fail.
 */
#include "model/RegularFileStream.h"

#include <unistd.h>

RegularFileStream::RegularFileStream(int fd, size_t size) : size(size)
{
    file = fdopen(fd, "rb");
    // A failed fdopen() leaves the descriptor open. After a success, fclose() closes it with the
    // FILE.
    if (!file)
        ::close(fd);
}

RegularFileStream::~RegularFileStream()
{
    if (file)
        std::fclose(file);
}

size_t RegularFileStream::Read(void *buffer, size_t itemSize, size_t count)
{
    if (!file || itemSize == 0)
        return 0;
    return std::fread(buffer, itemSize, count, file);
}

size_t RegularFileStream::Write(const void *, size_t, size_t)
{
    // No items written, which tells the caller that writing failed.
    return 0;
}

aiReturn RegularFileStream::Seek(size_t offset, aiOrigin origin)
{
    if (!file)
        return aiReturn_FAILURE;
    const int whence = origin == aiOrigin_SET ? SEEK_SET : origin == aiOrigin_CUR ? SEEK_CUR : SEEK_END;
    return fseeko(file, off_t(offset), whence) == 0 ? aiReturn_SUCCESS : aiReturn_FAILURE;
}

size_t RegularFileStream::Tell() const
{
    if (!file)
        return 0;
    const off_t at = ftello(file);
    return at < 0 ? 0 : size_t(at);
}

size_t RegularFileStream::FileSize() const
{
    // The size given at construction; the file is not asked again.
    return size;
}

void RegularFileStream::Flush()
{
}

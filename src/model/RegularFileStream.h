#pragma once

#include <assimp/IOStream.hpp>
#include <cstdio>

// An assimp stream over a file that RegularFile opened: read only.
class RegularFileStream : public Assimp::IOStream
{
public:
    // Takes the descriptor, which it closes.
    RegularFileStream(int fd, size_t size);
    ~RegularFileStream() override;
    bool isOpen() const { return file != nullptr; }

    size_t Read(void *buffer, size_t size, size_t count) override;
    size_t Write(const void *buffer, size_t size, size_t count) override;
    aiReturn Seek(size_t offset, aiOrigin origin) override;
    size_t Tell() const override;
    size_t FileSize() const override;
    void Flush() override;

private:
    FILE *file = nullptr;
    size_t size = 0;
};

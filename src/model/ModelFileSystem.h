#pragma once

#include <QString>
#include <assimp/IOSystem.hpp>
#include <string>

// The files assimp may open while it reads one model: the model under the
// name that makes assimp pick the reader the content asked for, and the
// files beside it (a .bin, a .mtl) as they are, each only when it is a
// regular file no larger than the limit, and only for reading.
class ModelFileSystem : public Assimp::IOSystem
{
public:
    // `assimpPath` is the name assimp is given for the model at `realPath`.
    ModelFileSystem(const std::string &assimpPath, const QString &realPath, qint64 sizeLimit);

    bool Exists(const char *path) const override;
    char getOsSeparator() const override;
    Assimp::IOStream *Open(const char *path, const char *mode = "rb") override;
    void Close(Assimp::IOStream *stream) override;

private:
    QString realPathOf(const char *path) const;

    std::string assimpPath;
    QString realPath;
    qint64 sizeLimit;
};

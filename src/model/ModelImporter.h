#pragma once

#include "model/ModelData.h"

#include <QString>
#include <functional>
#include <memory>

// Reads a glTF 2.0, OBJ, PLY, STL, FBX or COLLADA file with assimp, in the
// calling process: the import process's child runs it on the file it is given.
class ModelImporter
{
public:
    // From 0 to 1, as assimp reports its progress.
    using Progress = std::function<void(double fraction)>;

    // The model, or nullptr with `problem` set to why not, in one line that
    // does not repeat the file's name.
    static std::unique_ptr<ModelData> read(const QString &path, QString *problem,
                                           const Progress &progress = {});
};

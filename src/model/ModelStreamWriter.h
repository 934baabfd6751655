#pragma once

#include "model/ModelData.h"

#include <QByteArray>

class QIODevice;

// Writes a model, or why there is none, as the stream of ModelStreamFormat:
// the import process's child writes to its standard output with it.
class ModelStreamWriter
{
public:
    // Writes the stream's magic and version first.
    explicit ModelStreamWriter(QIODevice &device);

    bool writeProgress(double fraction);
    // The warnings, images, materials and meshes, then the end.
    bool writeModel(const ModelData &model);
    bool writeError(const QString &problem);

    // False once a write has failed: the reader has gone.
    bool ok() const { return good; }

private:
    bool writeRecord(quint8 tag, const QByteArray &payload);
    bool writeHead(quint8 tag, quint64 length);
    bool writeBytes(const void *data, qint64 size);
    bool writeImage(const QImage &image);
    bool writeMaterial(const ModelData::Material &material);
    bool writeMesh(const ModelData::Mesh &mesh);
    bool writeEnd(const ModelData &model);

    QIODevice &device;
    bool good = true;
};

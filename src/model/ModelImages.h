#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

struct aiScene;

// The images of a model's materials, each decoded once however many
// materials use it: embedded in the file ("*0", or a name assimp knows it
// by) or a file relative to the model's folder. An image that is missing or
// cannot be decoded gives one warning and no image.
class ModelImages
{
public:
    ModelImages(const aiScene &scene, const QString &modelFolder);

    // The index into images() of the texture at `path` as the material
    // names it, or -1.
    int imageFor(const QString &path);

    std::vector<QImage> takeImages() { return std::move(images); }
    QStringList warnings() const { return problems; }

    // The largest image file read.
    static constexpr qint64 fileSizeLimit = qint64(256) * 1024 * 1024;

private:
    QImage decodeEmbedded(const QString &path, QString *problem);
    QImage decodeFile(const QString &path, QString *problem, bool *missing);
    QString findFile(const QString &path) const;

    const aiScene &scene;
    QString folder;
    QHash<QString, int> indexOf;
    std::vector<QImage> images;
    QStringList problems;
};

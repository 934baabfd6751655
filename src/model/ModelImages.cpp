/*
 * Turns the texture names of a model's materials into decoded images and the indices that refer to
 * them. imageFor first looks in its cache, then takes the pixels from the scene or from a file on
 * disk, and records either a new image or a warning. The indices count positions in one growing
 * list, so that list is taken out only after the last material has been asked about.
 */
#include "model/ModelImages.h"

#include "model/ImageDecoding.h"
#include "model/RegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include <assimp/scene.h>

ModelImages::ModelImages(const aiScene &scene, const QString &modelFolder)
    : scene(scene), folder(modelFolder)
{
}

int ModelImages::imageFor(const QString &path)
{
    // A material without a texture is no problem, so it gets no warning.
    if (path.isEmpty())
        return -1;
    const QString key = path;
    const auto found = indexOf.constFind(key);
    if (found != indexOf.constEnd())
        return found.value();

    QString problem;
    bool missing = false;
    QImage image;
    // A name such as "*7" counts as embedded even when the scene lacks it, so the warning speaks
    // of the model's own data and no file of that name is sought.
    const bool embedded = scene.GetEmbeddedTexture(QFile::encodeName(path).constData()) != nullptr
        || path.startsWith(QLatin1Char('*'));
    if (embedded)
        image = decodeEmbedded(path, &problem);
    else
        image = decodeFile(path, &problem, &missing);

    int index = -1;
    if (!image.isNull()) {
        index = int(images.size());
        images.push_back(std::move(image));
    } else if (embedded) {
        problems << QCoreApplication::translate(
                        "ModelImages",
                        "embedded texture \"%1\" cannot be used: %2; drawing the base colour")
                        .arg(path, problem);
    } else if (missing) {
        problems << QCoreApplication::translate("ModelImages",
                                                "texture \"%1\" not found; drawing the base colour")
                        .arg(path);
    } else {
        problems << QCoreApplication::translate(
                        "ModelImages", "texture \"%1\" cannot be used: %2; drawing the base colour")
                        .arg(path, problem);
    }
    // Failures are remembered too, as -1: ten materials naming one missing texture give one
    // warning and one search.
    indexOf.insert(key, index);
    return index;
}

QImage ModelImages::decodeEmbedded(const QString &path, QString *problem)
{
    const aiTexture *texture = scene.GetEmbeddedTexture(QFile::encodeName(path).constData());
    if (!texture) {
        *problem = QCoreApplication::translate("ModelImages", "the file holds no such texture");
        return {};
    }
    if (!texture->pcData) {
        *problem = QCoreApplication::translate("ModelImages", "it holds no data");
        return {};
    }
    // In assimp a height of 0 marks a compressed image file, with mWidth as its length in bytes.
    // The byte array only points at the scene's data, which outlives this call.
    if (texture->mHeight == 0) {
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(texture->pcData),
                                                   int(texture->mWidth));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return ImageDecoding::decode(&buffer, problem);
    }
    // Capping at 2^30 before the cast keeps a huge unsigned size positive as an int: 3000000000
    // becomes 1073741824.
    return ImageDecoding::fromBgra(reinterpret_cast<const unsigned char *>(texture->pcData),
                                   int(qMin<unsigned>(texture->mWidth, 1u << 30)),
                                   int(qMin<unsigned>(texture->mHeight, 1u << 30)), problem);
}

// The file as named, relative to the model's folder; else, for names
// written on another machine (C:\textures\wood.png) or as a URI with
// escapes, the file of that name in the model's folder.
QString ModelImages::findFile(const QString &path) const
{
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1String("file://")))
        name = QUrl(name).toLocalFile();
    const QDir dir(folder);
    QStringList candidates{dir.filePath(name)};
    // The literal name comes first, so a file really called "a%20b.png" wins over "a b.png".
    if (name.contains(QLatin1Char('%')))
        candidates << dir.filePath(QUrl::fromPercentEncoding(name.toUtf8()));
    candidates << dir.filePath(QFileInfo(name).fileName());
    for (const QString &candidate : candidates) {
        struct stat status = {};
        // Whatever exists ends the search; decodeFile then finds out if it can be read, and a
        // failure there is reported as unusable, not as missing.
        if (::stat(QFile::encodeName(candidate).constData(), &status) == 0)
            return candidate;
    }
    return {};
}

QImage ModelImages::decodeFile(const QString &path, QString *problem, bool *missing)
{
    const QString file = findFile(path);
    if (file.isEmpty()) {
        *missing = true;
        return {};
    }
    qint64 size = 0;
    const int fd = RegularFile::open(file, fileSizeLimit, &size, problem);
    if (fd < 0)
        return {};
    QFile device;
    // Once open succeeds the device closes the descriptor; until then it must be closed by hand.
    if (!device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *problem = device.errorString();
        return {};
    }
    return ImageDecoding::decode(&device, problem);
}

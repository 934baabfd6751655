/*
 * Turns a model into one flat run of bytes on a QIODevice: magic and version, then tagged records,
 * each a head with the payload's length followed by that payload. Short texts and progress are
 * built whole and go through writeRecord, while images, materials, meshes and the end send their
 * head first and their parts after it, so that large arrays need no joined copy. All bytes pass
 * through writeBytes, which clears the shared flag `good` at the first failure and from then on
 * writes nothing.
 */
#include "model/ModelStreamWriter.h"

#include "model/ModelStreamFormat.h"

#include <QIODevice>
#include <cstring>
#include <vector>

namespace {

// The array's size in the stream: 4 vertices of 3 floats are 12 floats, so 48 bytes.
template <typename T> qint64 bytesOf(const std::vector<T> &array)
{
    return qint64(array.size() * sizeof(T));
}

// The text as one line of UTF-8 that the reader takes: control characters
// become spaces, and the bytes are cut to `limit`, never inside a character.
QByteArray oneLine(QString text, int limit)
{
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    // Converted before the cut, since the limit counts bytes and one character can take up to four
    // of them.
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > limit) {
        int end = limit;
        // A byte of the form 10xxxxxx continues a character. While the first byte to be dropped is
        // one, the cut moves back to the character's lead byte. "aé" is 61 c3 a9: with a limit of
        // 2, a9 is at the cut, so `end` becomes 1 and "a" is left.
        while (end > 0 && (quint8(bytes[end]) & 0xc0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    return bytes;
}

} // namespace

ModelStreamWriter::ModelStreamWriter(QIODevice &device) : device(device)
{
    // Numbers go out as they lie in memory, here and in the records below, so the reader must
    // share this byte order and these struct layouts.
    const quint32 start[2] = {ModelStreamFormat::magic, ModelStreamFormat::version};
    writeBytes(start, sizeof start);
}

bool ModelStreamWriter::writeProgress(double fraction)
{
    QByteArray payload(sizeof fraction, Qt::Uninitialized);
    std::memcpy(payload.data(), &fraction, sizeof fraction);
    return writeRecord(ModelStreamFormat::Progress, payload);
}

// The steps' results can be ignored: after a failed write the later ones do nothing, and writeEnd
// returns the flag that covers them all.
bool ModelStreamWriter::writeModel(const ModelData &model)
{
    for (const QString &warning : model.warnings.mid(0, ModelStreamFormat::maxWarnings))
        writeRecord(ModelStreamFormat::Warning, oneLine(warning, ModelStreamFormat::maxLineBytes));
    for (const QImage &image : model.images)
        writeImage(image);
    for (const ModelData::Material &material : model.materials)
        writeMaterial(material);
    for (const ModelData::Mesh &mesh : model.meshes)
        writeMesh(mesh);
    return writeEnd(model);
}

bool ModelStreamWriter::writeError(const QString &problem)
{
    return writeRecord(ModelStreamFormat::Error, oneLine(problem, ModelStreamFormat::maxLineBytes));
}

bool ModelStreamWriter::writeRecord(quint8 tag, const QByteArray &payload)
{
    // The payload is sent only if its head went out whole.
    return writeHead(tag, quint64(payload.size())) &&
           writeBytes(payload.constData(), payload.size());
}

bool ModelStreamWriter::writeHead(quint8 tag, quint64 length)
{
    char head[ModelStreamFormat::recordHeadBytes];
    head[0] = char(tag);
    // The length follows the tag directly, where it need not be aligned for 64 bits, hence the
    // copy by bytes.
    std::memcpy(head + ModelStreamFormat::tagBytes, &length, sizeof length);
    return writeBytes(head, sizeof head);
}

bool ModelStreamWriter::writeBytes(const void *data, qint64 size)
{
    const char *bytes = static_cast<const char *>(data);
    // The device may take only part of the data, so the rest is offered again. A result of 0
    // counts as failure just like -1, or the loop might never end. A size of 0 leaves the device
    // alone, which lets empty arrays pass through.
    while (good && size > 0) {
        const qint64 written = device.write(bytes, size);
        good = written > 0;
        bytes += written;
        size -= written;
    }
    return good;
}

bool ModelStreamWriter::writeImage(const QImage &image)
{
    // One fixed format, four bytes per pixel, whatever the image came in.
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
    const ModelStreamFormat::ImageHeader header{quint32(pixels.width()), quint32(pixels.height())};
    const qint64 rowBytes = qint64(pixels.width()) * 4;
    // The length must match the bytes written below exactly, or the next head would be read from
    // the wrong place. A 2 by 3 image has rows of 8 bytes, so 24 bytes after the header.
    writeHead(ModelStreamFormat::Image, sizeof header + quint64(rowBytes) * header.height);
    writeBytes(&header, sizeof header);
    // Row by row, so that the stream holds width * 4 bytes per row without relying on QImage's own
    // line stride.
    for (int y = 0; y < pixels.height(); ++y)
        writeBytes(pixels.constScanLine(y), rowBytes);
    return good;
}

bool ModelStreamWriter::writeMaterial(const ModelData::Material &material)
{
    const ModelStreamFormat::MaterialRecord record{{material.baseColor.x(), material.baseColor.y(),
                                                    material.baseColor.z(), material.baseColor.w()},
                                                   material.image};
    writeHead(ModelStreamFormat::Material, sizeof record);
    return writeBytes(&record, sizeof record);
}

bool ModelStreamWriter::writeMesh(const ModelData::Mesh &mesh)
{
    const QByteArray name = oneLine(mesh.name, ModelStreamFormat::maxNameBytes);
    ModelStreamFormat::MeshHeader header{};
    header.nameBytes = quint32(name.size());
    std::memcpy(header.transform, mesh.transform.constData(), sizeof header.transform);
    header.material = mesh.material;
    // Three floats make a vertex: 12 floats in `positions` give a count of 4.
    header.vertexCount = quint32(mesh.positions.size() / 3);
    header.indexCount = quint32(mesh.indices.size());
    // Texture coordinates and colours are optional, and the counts alone would not show whether
    // they follow.
    header.flags = (mesh.texCoords.empty() ? 0u : quint32(ModelStreamFormat::HasTexCoords)) |
                   (mesh.colors.empty() ? 0u : quint32(ModelStreamFormat::HasColors));
    for (int axis = 0; axis < 3; ++axis) {
        header.minimum[axis] = mesh.minimum[axis];
        header.maximum[axis] = mesh.maximum[axis];
    }
    const qint64 arrays = bytesOf(mesh.positions) + bytesOf(mesh.normals) +
                          bytesOf(mesh.texCoords) + bytesOf(mesh.colors) +
                          bytesOf(mesh.shellNormals) + bytesOf(mesh.indices);
    // The sum covers the same parts that are written below; an array added to one must be added to
    // the other.
    writeHead(ModelStreamFormat::Mesh, sizeof header + quint64(name.size()) + quint64(arrays));
    writeBytes(&header, sizeof header);
    writeBytes(name.constData(), name.size());
    // Nothing separates the arrays, so their order is part of the format. An empty one adds no
    // bytes.
    writeBytes(mesh.positions.data(), bytesOf(mesh.positions));
    writeBytes(mesh.normals.data(), bytesOf(mesh.normals));
    writeBytes(mesh.texCoords.data(), bytesOf(mesh.texCoords));
    writeBytes(mesh.colors.data(), bytesOf(mesh.colors));
    writeBytes(mesh.shellNormals.data(), bytesOf(mesh.shellNormals));
    return writeBytes(mesh.indices.data(), bytesOf(mesh.indices));
}

bool ModelStreamWriter::writeEnd(const ModelData &model)
{
    // The counts are those of the records writeModel has sent. Warnings, which may have been cut
    // short, are not counted.
    ModelStreamFormat::EndRecord end{};
    end.meshCount = quint32(model.meshes.size());
    end.materialCount = quint32(model.materials.size());
    end.imageCount = quint32(model.images.size());
    for (int axis = 0; axis < 3; ++axis) {
        end.minimum[axis] = model.minimum[axis];
        end.maximum[axis] = model.maximum[axis];
    }
    writeHead(ModelStreamFormat::End, sizeof end);
    return writeBytes(&end, sizeof end);
}

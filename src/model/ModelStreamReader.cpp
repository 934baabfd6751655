/*
 * Builds a ModelData from a byte stream with a state machine whose state is the step it waits in.
 * readFrom and feed both loop over space, which says where the next bytes go, and commit, which
 * counts them and calls a handler once a part, array or image is full. The handler checks what
 * came and sets the next step: a record head leads to its record and back to the next head, with a
 * mesh passing through its name and arrays and an image through its pixels. A check that does not
 * hold ends in fail, which drops the model.
 */
#include "model/ModelStreamReader.h"

#include "model/ModelStreamFormat.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Format = ModelStreamFormat;

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
// without control characters, so that the text stays on its one line.
bool isOneLineOfUtf8(const QByteArray &text)
{
    // Unsigned bytes keep the comparisons below right where plain char is signed: 0xc3 must read
    // as 195, not -61.
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    const qint64 size = text.size();
    for (qint64 i = 0; i < size;) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            // Tab, line feed and carriage return are below 0x20, so they are refused with the
            // other control characters.
            if (lead < 0x20 || lead == 0x7f)
                return false;
            ++i;
            continue;
        }
        // The lead byte gives the number of bytes that follow, the top bits of the code point, and
        // the smallest code point that needs this length. For 0xc3 0xa9 that is one more byte,
        // 0x03 and 0x80; the loop makes it 0x03 << 6 | 0x29 = 0xe9.
        int extra = 0;
        unsigned point = 0;
        unsigned smallest = 0;
        if ((lead & 0xe0) == 0xc0) {
            extra = 1, point = lead & 0x1f, smallest = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2, point = lead & 0x0f, smallest = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3, point = lead & 0x07, smallest = 0x10000;
        } else {
            // A continuation byte with no lead before it (0x80 to 0xbf) ends up here, as does 0xf8
            // and above.
            return false;
        }
        // The last byte of the sequence is at i + extra, which must still be inside the text; a
        // sequence cut off at the end is refused before it is read.
        if (i + extra >= size)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
            point = point << 6 | (bytes[i + k] & 0x3f);
        }
        // The comparison with smallest refuses overlong forms: 0xc0 0x80 decodes to 0, which one
        // byte could hold. The last condition refuses the control characters U+0080 to U+009F,
        // which take two bytes and so pass the test on single bytes above.
        if (point < smallest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff) ||
            point <= 0x9f)
            return false;
        i += extra + 1;
    }
    return true;
}

// True for a count of zero, so an empty range passes.
bool allFinite(const float *values, std::size_t count)
{
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// The bytes must number at least sizeof(T), which the callers ensure by gathering a part of a
// checked length first. T must be a type that may be filled by copying its bytes.
template <typename T> T readAs(const QByteArray &bytes)
{
    // Copying, rather than casting the pointer, works whatever the alignment of the bytes; the
    // length in a record head starts at an odd offset, 1.
    T value;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

// Room for the next bytes of an array whose whole size is already reserved:
// the array grows as the bytes arrive, so memory is taken for bytes that came.
template <typename T> char *roomIn(std::vector<T> &array, qint64 total, qint64 filled, qint64 *room)
{
    // 16 MiB a step, a multiple of the element size. An array of 40 MiB is resized to 16, 32 and
    // then 40 MiB.
    constexpr qint64 growth = qint64(16) << 20;
    qint64 have = qint64(array.size() * sizeof(T));
    // Grows only once the elements already made are full; until then the caller gets what is left
    // of them. The reserved capacity keeps resize from moving the data.
    if (filled == have) {
        have = std::min(total, have + growth);
        array.resize(std::size_t(have) / sizeof(T));
    }
    *room = have - filled;
    return reinterpret_cast<char *>(array.data()) + filled;
}

QString boxText(const float *minimum, const float *maximum)
{
    return QStringLiteral("(%1, %2, %3) to (%4, %5, %6)")
        .arg(minimum[0])
        .arg(minimum[1])
        .arg(minimum[2])
        .arg(maximum[0])
        .arg(maximum[1])
        .arg(maximum[2]);
}

// A box may be flat or a single point, since the minimum may equal the maximum. Infinite bounds
// are refused even where they are in order.
bool isBox(const float *minimum, const float *maximum)
{
    return allFinite(minimum, 3) && allFinite(maximum, 3) && minimum[0] <= maximum[0] &&
           minimum[1] <= maximum[1] && minimum[2] <= maximum[2];
}

} // namespace

ModelStreamReader::ModelStreamReader(Progress progress) : progress(std::move(progress))
{
    // The magic and the version, 8 bytes, are gathered as one part.
    expectPart(Step::Start, 2 * sizeof(quint32));
}

void ModelStreamReader::readFrom(QIODevice &device)
{
    // Goes on after the outcome is Model or Error, so that bytes behind the end are noticed and
    // make the stream Broken.
    while (result != Outcome::Broken) {
        qint64 room = 0;
        char *target = space(&room);
        const qint64 count = device.read(target, room);
        // Zero means nothing is there now and a negative count a failed read. Both leave the step
        // and the filled bytes as they are, so a later call goes on from the same place.
        if (count <= 0)
            return;
        commit(count);
    }
}

void ModelStreamReader::feed(const char *data, qint64 size)
{
    // One piece may hold many records or a fraction of one: each turn copies no more than the
    // current target has room for, and commit may change the target for the next turn.
    while (size > 0 && result != Outcome::Broken) {
        qint64 room = 0;
        char *target = space(&room);
        const qint64 count = std::min(room, size);
        std::memcpy(target, data, std::size_t(count));
        data += count;
        size -= count;
        commit(count);
    }
}

void ModelStreamReader::endOfInput()
{
    // After Model, Error or Broken the outcome is settled and stays as it is.
    if (result != Outcome::Reading)
        return;
    // With nothing filled, the step tells an empty stream from one that stops between two records;
    // anything else stopped partway through something.
    if (step == Step::Start && filled == 0)
        fail(QStringLiteral("it is empty"));
    else if (step == Step::RecordHead && filled == 0)
        fail(QStringLiteral("it ends before the model does"));
    else
        fail(QStringLiteral("it ends inside a record"));
}

std::unique_ptr<ModelData> ModelStreamReader::takeModel()
{
    // The caller becomes the owner. The outcome stays Model afterwards, but a second call returns
    // null because the pointer has been moved out.
    return result == Outcome::Model ? std::move(model) : nullptr;
}

// The pointer holds only until the next commit, which may resize or replace the target, so both
// loops ask again each turn.
char *ModelStreamReader::space(qint64 *room)
{
    switch (step) {
    case Step::MeshArray: {
        Array &array = arrays[arrayIndex];
        return array.floats ? roomIn(*array.floats, array.bytes, filled, room)
                            : roomIn(*array.integers, array.bytes, filled, room);
    }
    case Step::ImagePixels:
        *room = image.sizeInBytes() - filled;
        // The pixels can be written as one run because imageHeaderArrived has checked that the
        // rows have no padding.
        return reinterpret_cast<char *>(image.bits()) + filled;
    case Step::Done:
        *room = 1;
        // A single spare byte gives data after the end somewhere to go, so that commit gets to see
        // it and refuse it.
        return &afterEnd;
    default:
        *room = part.size() - filled;
        return part.data() + filled;
    }
}

void ModelStreamReader::commit(qint64 count)
{
    // count must not exceed the room that space gave: the tests below look for exact equality and
    // would miss an overshoot.
    filled += count;
    // Counts everything taken, heads included, for the limit in recordHeadArrived.
    streamBytes += count;
    switch (step) {
    case Step::MeshArray:
        if (filled == arrays[arrayIndex].bytes)
            arrayArrived();
        return;
    case Step::ImagePixels:
        if (filled == image.sizeInBytes()) {
            // The image joins the model before the next record is read, so a material that follows
            // can already name its index.
            model->images.push_back(std::move(image));
            image = QImage();
            expectPart(Step::RecordHead, Format::recordHeadBytes);
        }
        return;
    case Step::Done:
        fail(QStringLiteral("bytes follow its end"));
        return;
    default:
        // A part that is not yet full just waits for the next bytes.
        if (filled == part.size())
            partArrived();
    }
}

// Resizes part and so overwrites or cuts what it held: a handler must have read its values before
// it calls this.
void ModelStreamReader::expectPart(Step next, qint64 bytes)
{
    step = next;
    part.resize(int(bytes));
    filled = 0;
    // A part of no bytes, such as an empty warning or mesh name, is handled at once. Waiting for
    // it would leave readFrom with no room to read into, and it would take the zero count for a
    // device with no data.
    if (bytes == 0)
        partArrived();
}

void ModelStreamReader::partArrived()
{
    switch (step) {
    case Step::Start:
        startChecked();
        return;
    case Step::RecordHead:
        recordHeadArrived();
        return;
    case Step::Record:
        recordArrived();
        return;
    case Step::MeshName:
        meshNameArrived();
        return;
    default:
        return;
    }
}

void ModelStreamReader::startChecked()
{
    // The magic is judged before the version, since a version means nothing in a stream of another
    // kind.
    const quint32 magic = readAs<quint32>(part);
    const quint32 version = readAs<quint32>(part.mid(sizeof magic));
    if (magic != Format::magic)
        fail(QStringLiteral("it does not start as a model stream"));
    else if (version != Format::version)
        fail(QStringLiteral("it is of version %1, not %2").arg(version).arg(Format::version));
    else
        expectPart(Step::RecordHead, Format::recordHeadBytes);
}

void ModelStreamReader::recordHeadArrived()
{
    // The head is 9 bytes: the tag at 0 and the length at 1 to 8.
    tag = quint8(part[0]);
    recordLength = readAs<quint64>(part.mid(Format::tagBytes));
    // On false, fail has already been called and the model is gone, so nothing more may be done
    // with the record.
    if (!lengthFits(tag, recordLength))
        return;
    // streamBytes already includes this head, so the difference is what remains for the body.
    if (recordLength > quint64(Format::maxStreamBytes - streamBytes)) {
        fail(QStringLiteral("it is longer than %1 GiB").arg(Format::maxStreamBytes >> 30));
        return;
    }
    // For images and meshes only the fixed header goes into part, and the rest goes straight to
    // its own memory. Other records are gathered whole, which lengthFits keeps to 4096 bytes at
    // most.
    if (tag == Format::Image)
        expectPart(Step::Record, sizeof(Format::ImageHeader));
    else if (tag == Format::Mesh)
        expectPart(Step::Record, sizeof(Format::MeshHeader));
    else
        expectPart(Step::Record, qint64(recordLength));
}

// Returns false only after calling fail. The conditions in each case are joined by &&, so the
// first that does not hold is the one reported and the later ones are not evaluated.
bool ModelStreamReader::lengthFits(quint8 tag, quint64 length)
{
    const auto exactly = [&](quint64 bytes, const char *what) {
        if (length != bytes)
            fail(QStringLiteral("%1 of %2 bytes").arg(QLatin1String(what)).arg(length));
        return length == bytes;
    };
    const auto atMost = [&](quint64 bytes, const char *what) {
        if (length > bytes)
            fail(QStringLiteral("%1 of %2 bytes").arg(QLatin1String(what)).arg(length));
        return length <= bytes;
    };
    const auto atLeast = [&](quint64 bytes, const char *what) {
        if (length < bytes)
            fail(QStringLiteral("%1 of %2 bytes").arg(QLatin1String(what)).arg(length));
        return length >= bytes;
    };
    // count is what the model holds before this record, so with 999 warnings the 1000th is still
    // taken and the next is refused.
    const auto fewer = [&](std::size_t count, int limit, const char *what) {
        if (count >= std::size_t(limit))
            fail(QStringLiteral("more than %1 %2").arg(limit).arg(QLatin1String(what)));
        return count < std::size_t(limit);
    };
    switch (tag) {
    case Format::Progress:
        return exactly(sizeof(double), "a progress record");
    case Format::Warning:
        return fewer(std::size_t(model->warnings.size()), Format::maxWarnings, "warnings") &&
               atMost(Format::maxLineBytes, "a warning");
    case Format::Image:
        return fewer(model->images.size(), Format::maxImages, "images") &&
               atMost(sizeof(Format::ImageHeader) + Format::maxImageBytes, "an image") &&
               atLeast(sizeof(Format::ImageHeader), "an image");
    case Format::Material:
        return fewer(model->materials.size(), Format::maxMaterials, "materials") &&
               exactly(sizeof(Format::MaterialRecord), "a material");
    // Only a lower bound is set here: the exact length depends on the counts and flags in the
    // header, and meshHeaderArrived works it out.
    case Format::Mesh:
        return fewer(model->meshes.size(), Format::maxMeshes, "meshes") &&
               atLeast(sizeof(Format::MeshHeader), "a mesh");
    case Format::End:
        return exactly(sizeof(Format::EndRecord), "the end record");
    case Format::Error:
        // At least one byte, so that problem() has something to say.
        return atLeast(1, "an error line") && atMost(Format::maxLineBytes, "an error line");
    default:
        fail(QStringLiteral("a record of unknown kind %1").arg(tag));
        return false;
    }
}

void ModelStreamReader::recordArrived()
{
    switch (tag) {
    case Format::Progress:
        progressArrived();
        return;
    case Format::Warning:
        warningArrived();
        return;
    case Format::Image:
        imageHeaderArrived();
        return;
    case Format::Material:
        materialArrived();
        return;
    case Format::Mesh:
        meshHeaderArrived();
        return;
    case Format::End:
        endArrived();
        return;
    // Only Error is left, since lengthFits refuses unknown tags before a record is gathered.
    default:
        errorArrived();
        return;
    }
}

void ModelStreamReader::progressArrived()
{
    const double fraction = readAs<double>(part);
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(fraction >= 0.0 && fraction <= 1.0)) {
        fail(QStringLiteral("a progress of %1").arg(fraction));
        return;
    }
    // Set before the callback runs, so the reader is already waiting for the next head by then.
    expectPart(Step::RecordHead, Format::recordHeadBytes);
    if (progress)
        progress(fraction);
}

void ModelStreamReader::warningArrived()
{
    if (!isOneLineOfUtf8(part)) {
        fail(QStringLiteral("a warning that is not one line of UTF-8"));
        return;
    }
    model->warnings.append(QString::fromUtf8(part));
    expectPart(Step::RecordHead, Format::recordHeadBytes);
}

void ModelStreamReader::imageHeaderArrived()
{
    const auto header = readAs<Format::ImageHeader>(part);
    // Widened before multiplying, so the product of two 32-bit sides cannot wrap.
    const quint64 pixels = quint64(header.width) * header.height;
    // The sides are tested first, which keeps 4 * pixels from wrapping. The byte limit is still
    // needed: 16384x16384 passes the side test but takes 1 GiB, while 8192x8192 takes exactly the
    // 256 MiB allowed.
    if (header.width < 1 || header.width > quint32(Format::maxImageSide) || header.height < 1 ||
        header.height > quint32(Format::maxImageSide) ||
        4 * pixels > quint64(Format::maxImageBytes)) {
        fail(QStringLiteral("an image of %1x%2").arg(header.width).arg(header.height));
        return;
    }
    // The header and the pixels must fill the record exactly: an image of 2x3 needs 8 + 24 = 32
    // bytes.
    if (recordLength != sizeof header + 4 * pixels) {
        fail(QStringLiteral("an image of %1x%2 in %3 bytes")
                 .arg(header.width)
                 .arg(header.height)
                 .arg(recordLength));
        return;
    }
    image = QImage(int(header.width), int(header.height), QImage::Format_RGBA8888);
    // QImage is null when it cannot get its memory. The size test makes sure that the rows lie end
    // to end, as they do in the stream.
    if (image.isNull() || quint64(image.sizeInBytes()) != 4 * pixels) {
        fail(
            QStringLiteral("no memory for an image of %1x%2").arg(header.width).arg(header.height));
        return;
    }
    // Set by hand instead of through expectPart, because the pixels go into the image and not into
    // part.
    step = Step::ImagePixels;
    filled = 0;
}

void ModelStreamReader::materialArrived()
{
    const auto record = readAs<Format::MaterialRecord>(part);
    if (!allFinite(record.baseColor, 4)) {
        fail(QStringLiteral("a material whose colour is not a number"));
        return;
    }
    // Only images that have already arrived can be named: with two of them, -1, 0 and 1 are
    // accepted.
    if (record.image < -1 || record.image >= qint64(model->images.size())) {
        fail(QStringLiteral("a material names image %1 of %2")
                 .arg(record.image)
                 .arg(model->images.size()));
        return;
    }
    ModelData::Material material;
    material.baseColor = QVector4D(record.baseColor[0], record.baseColor[1], record.baseColor[2],
                                   record.baseColor[3]);
    material.image = record.image;
    model->materials.push_back(material);
    expectPart(Step::RecordHead, Format::recordHeadBytes);
}

void ModelStreamReader::meshHeaderArrived()
{
    const auto header = readAs<Format::MeshHeader>(part);
    if (header.nameBytes > quint32(Format::maxNameBytes)) {
        fail(QStringLiteral("a mesh name of %1 bytes").arg(header.nameBytes));
        return;
    }
    if (!allFinite(header.transform, 16)) {
        fail(QStringLiteral("a mesh whose transform is not a number"));
        return;
    }
    if (header.material < -1 || header.material >= qint64(model->materials.size())) {
        fail(QStringLiteral("a mesh names material %1 of %2")
                 .arg(header.material)
                 .arg(model->materials.size()));
        return;
    }
    // Three indices make a triangle, so a count such as 7 is refused.
    if (header.vertexCount > Format::maxVertices || header.indexCount > Format::maxIndices ||
        header.indexCount % 3 != 0) {
        fail(QStringLiteral("a mesh of %1 vertices and %2 indices")
                 .arg(header.vertexCount)
                 .arg(header.indexCount));
        return;
    }
    // An unknown flag could mean an array whose place and size this reader does not know.
    if ((header.flags & ~quint32(Format::HasTexCoords | Format::HasColors)) != 0) {
        fail(QStringLiteral("a mesh with unknown flags %1").arg(header.flags));
        return;
    }
    // A mesh without vertices has nothing to enclose, so its box is not checked.
    if (header.vertexCount > 0 && !isBox(header.minimum, header.maximum)) {
        fail(QStringLiteral("a mesh in the box %1").arg(boxText(header.minimum, header.maximum)));
        return;
    }
    const bool texCoords = header.flags & Format::HasTexCoords;
    const bool colors = header.flags & Format::HasColors;
    // Positions, normals and shell normals are always there, 9 floats; texture coordinates and
    // colours bring it to 15 at most. The type is 64-bit because the largest permitted mesh takes
    // more than 4 GiB.
    const quint64 floatsPerVertex = 3 + 3 + (texCoords ? 2 : 0) + (colors ? 4 : 0) + 3;
    // With 3 vertices, 3 indices, a name of 4 bytes and texture coordinates this is 108 + 4 + 4 *
    // (11 * 3 + 3) = 256 bytes.
    const quint64 expected = sizeof header + header.nameBytes +
                             4 * (floatsPerVertex * header.vertexCount + header.indexCount);
    if (recordLength != expected) {
        fail(QStringLiteral("a mesh of %1 vertices and %2 indices in %3 bytes")
                 .arg(header.vertexCount)
                 .arg(header.indexCount)
                 .arg(recordLength));
        return;
    }

    mesh = ModelData::Mesh();
    std::memcpy(mesh.transform.data(), header.transform, sizeof header.transform);
    mesh.material = header.material;
    mesh.minimum = QVector3D(header.minimum[0], header.minimum[1], header.minimum[2]);
    mesh.maximum = QVector3D(header.maximum[0], header.maximum[1], header.maximum[2]);
    vertexCount = header.vertexCount;
    indexCount = header.indexCount;
    const qint64 vertices = header.vertexCount;
    // Listed in the order the stream sends them; an array that is absent has 0 bytes and is
    // skipped by startArray. The pointers lead into the member mesh, so it must not be replaced
    // while they are in use.
    arrays = {{&mesh.positions, nullptr, 12 * vertices},
              {&mesh.normals, nullptr, 12 * vertices},
              {&mesh.texCoords, nullptr, texCoords ? 8 * vertices : 0},
              {&mesh.colors, nullptr, colors ? 16 * vertices : 0},
              {&mesh.shellNormals, nullptr, 12 * vertices},
              {nullptr, &mesh.indices, 4 * qint64(header.indexCount)}};
    expectPart(Step::MeshName, header.nameBytes);
}

void ModelStreamReader::meshNameArrived()
{
    if (!isOneLineOfUtf8(part)) {
        fail(QStringLiteral("a mesh name that is not one line of UTF-8"));
        return;
    }
    mesh.name = QString::fromUtf8(part);
    // The name has been copied out, and the arrays do not go through part.
    part.clear();
    arrayIndex = 0;
    startArray();
}

void ModelStreamReader::startArray()
{
    // An empty array gets no bytes that would complete it, so it must be passed over here. A mesh
    // with no vertices and no indices goes straight to meshArrived.
    while (arrayIndex < arrays.size() && arrays[arrayIndex].bytes == 0)
        ++arrayIndex;
    if (arrayIndex == arrays.size()) {
        meshArrived();
        return;
    }
    // Reserving the whole size now is what lets roomIn enlarge the array piece by piece without
    // copying it. The size is known to match the record's length.
    const Array &array = arrays[arrayIndex];
    if (array.floats)
        array.floats->reserve(std::size_t(array.bytes) / sizeof(float));
    else
        array.integers->reserve(std::size_t(array.bytes) / sizeof(quint32));
    step = Step::MeshArray;
    filled = 0;
}

void ModelStreamReader::arrayArrived()
{
    // Each array is checked when its last byte is in, before the next one starts, so a mesh joins
    // the model only after all its arrays have passed.
    if (!arrayIsValid(int(arrayIndex)))
        return;
    ++arrayIndex;
    startArray();
}

bool ModelStreamReader::arrayIsValid(int index)
{
    const Array &array = arrays[std::size_t(index)];
    if (array.integers) {
        // Valid indices run from 0 to vertexCount - 1; in a mesh with no vertices even 0 is
        // refused.
        const auto past = std::find_if(array.integers->cbegin(), array.integers->cend(),
                                       [&](quint32 i) { return i >= vertexCount; });
        if (past != array.integers->cend())
            fail(QStringLiteral("a mesh's index %1 is past its %2 vertices")
                     .arg(*past)
                     .arg(vertexCount));
        return past == array.integers->cend();
    }
    // Must come before the box test below: NaN is neither less nor greater than a bound and would
    // pass there.
    if (!allFinite(array.floats->data(), array.floats->size())) {
        fail(QStringLiteral("a mesh's vertex holds what is not a number"));
        return false;
    }
    // Only positions are bound to the box; normals, texture coordinates and colours need only be
    // finite.
    if (array.floats != &mesh.positions)
        return true;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float value = mesh.positions[i];
        // The remainder picks the axis: value 7 is the y of the third vertex. Bounds are
        // inclusive, so a vertex on the box's face is accepted.
        if (value < mesh.minimum[int(i % 3)] || value > mesh.maximum[int(i % 3)]) {
            fail(QStringLiteral("a mesh's vertex lies outside its box"));
            return false;
        }
    }
    return true;
}

void ModelStreamReader::meshArrived()
{
    mesh.name.squeeze();
    model->meshes.push_back(std::move(mesh));
    mesh = ModelData::Mesh();
    // These pointers led to the arrays of the mesh just moved into the model, so they are dropped
    // with it.
    arrays.clear();
    expectPart(Step::RecordHead, Format::recordHeadBytes);
}

void ModelStreamReader::endArrived()
{
    const auto end = readAs<Format::EndRecord>(part);
    // The sender's totals must match what was received, so a model with a record missing is not
    // passed on as whole.
    if (end.meshCount != model->meshes.size() || end.materialCount != model->materials.size() ||
        end.imageCount != model->images.size()) {
        fail(
            QStringLiteral("it ends after %1 meshes, %2 materials and %3 images, not %4, %5 and %6")
                .arg(model->meshes.size())
                .arg(model->materials.size())
                .arg(model->images.size())
                .arg(end.meshCount)
                .arg(end.materialCount)
                .arg(end.imageCount));
        return;
    }
    // Without meshes the box is stored unchecked, as there is nothing for it to enclose.
    if (!model->meshes.empty() && !isBox(end.minimum, end.maximum)) {
        fail(QStringLiteral("a model in the box %1").arg(boxText(end.minimum, end.maximum)));
        return;
    }
    model->minimum = QVector3D(end.minimum[0], end.minimum[1], end.minimum[2]);
    model->maximum = QVector3D(end.maximum[0], end.maximum[1], end.maximum[2]);
    // From here takeModel hands the model out, but a byte that follows still turns the outcome to
    // Broken.
    result = Outcome::Model;
    step = Step::Done;
}

void ModelStreamReader::errorArrived()
{
    if (!isOneLineOfUtf8(part)) {
        fail(QStringLiteral("an error line that is not one line of UTF-8"));
        return;
    }
    why = QString::fromUtf8(part);
    // takeModel returns null for this outcome, whatever records came before the error line.
    result = Outcome::Error;
    step = Step::Done;
}

void ModelStreamReader::fail(const QString &what)
{
    // The first failure is the one reported; later ones leave its text alone.
    if (result == Outcome::Broken)
        return;
    // Replaces Model and Error as well as Reading, which is how bytes after the end undo a
    // finished stream.
    result = Outcome::Broken;
    // The details name the stream's records: they stay as the format calls them.
    why = QCoreApplication::translate("ModelStreamReader", "the importer's answer is broken: %1")
              .arg(what);
    step = Step::Done;
    // Frees what was gathered so far. The model is null from here on, and both loops stop at
    // Broken before another handler could use it.
    model.reset();
    mesh = ModelData::Mesh();
    arrays.clear();
    image = QImage();
    part.clear();
}

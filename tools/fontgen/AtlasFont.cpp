/*
 * Turns a font definition into three files: a descriptor, an atlas image and a licence copy.
 * writeTo() drives it, opening the face, rendering one glyph per entry, packing the boxes and then
 * writing the results. Entries, glyphs and corners are parallel vectors, so index i must mean the
 * same character in each of them. Failures to read or write are thrown as std::runtime_error, and
 * files written before one stay in place.
 */
#include "AtlasFont.h"

#include "BMFontWriter.h"
#include "SdfFace.h"
#include "ShelfPacker.h"
#include "UnfilteredPng.h"

#include <QFile>
#include <stdexcept>

namespace {

// Both paddings less the 2 px that the descriptor's spacing of -2 takes
// back, so that the padded boxes close up.
constexpr int advancePadding = 2 * SdfFace::padding - 2;

} // namespace

AtlasFont::AtlasFont(FontDefinition font) : font(std::move(font)) {}

void AtlasFont::writeTo(const QDir &directory) const
{
    // Rendering, packing and the descriptor text are finished before the first file is opened, so
    // a character the face lacks throws with nothing written.
    const SdfFace face(font.facePath, font.faceIndex, font.pixelSize);
    const std::vector<RenderedGlyph> glyphs = renderGlyphs(face);
    const std::vector<QPoint> corners = pack(glyphs);
    writeFile(directory.filePath(font.name + ".fnt"), descriptor(face, glyphs, corners));
    // The descriptor names this image as its page, so both names must be built from font.name in
    // the same way.
    const QString atlasPath = directory.filePath(font.name + ".png");
    if (!UnfilteredPng::write(atlas(glyphs, corners), atlasPath))
        throw std::runtime_error("cannot write " + atlasPath.toStdString());
    writeFile(directory.filePath(font.licenceName), licence());
}

std::vector<RenderedGlyph> AtlasFont::renderGlyphs(const SdfFace &face) const
{
    std::vector<RenderedGlyph> glyphs;
    // A control id gets an empty glyph instead of being skipped, which keeps the indexes in step
    // with font.entries.
    for (const FontDefinition::Entry &entry : font.entries)
        glyphs.push_back(entry.codePoint == 0 ? RenderedGlyph() : face.render(entry.codePoint));
    return glyphs;
}

// Glyphs without ink go in as 0 x 0 sizes. The corners must come back one per glyph in input
// order, since atlas() and charRecords() look them up by index.
std::vector<QPoint> AtlasFont::pack(const std::vector<RenderedGlyph> &glyphs)
{
    std::vector<QSize> sizes;
    for (const RenderedGlyph &glyph : glyphs)
        sizes.push_back(glyph.field.size());
    // One pixel between boxes keeps linear filtering from mixing neighbours.
    return ShelfPacker(QSize(atlasSize, atlasSize), 1).pack(sizes);
}

QImage AtlasFont::atlas(const std::vector<RenderedGlyph> &glyphs,
                        const std::vector<QPoint> &corners)
{
    QImage image(atlasSize, atlasSize, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and drawGlyph() touches only the boxes, so the gaps
    // need clearing here.
    image.fill(Qt::transparent);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        drawGlyph(image, glyphs[i], corners[i]);
    return image;
}

// The field goes into alpha; colour is white wherever the field reaches.
void AtlasFont::drawGlyph(QImage &atlas, const RenderedGlyph &glyph, QPoint corner)
{
    for (int y = 0; y < glyph.field.height(); ++y) {
        const uchar *source = glyph.field.constScanLine(y);
        // The cast comes before corner.x() is added, so the step counts 4-byte pixels, not bytes.
        auto *target = reinterpret_cast<QRgb *>(atlas.scanLine(corner.y() + y)) + corner.x();
        for (int x = 0; x < glyph.field.width(); ++x)
            target[x] = source[x] > 0 ? qRgba(255, 255, 255, source[x]) : qRgba(0, 0, 0, 0);
    }
}

QByteArray AtlasFont::descriptor(const SdfFace &face, const std::vector<RenderedGlyph> &glyphs,
                                 const std::vector<QPoint> &corners) const
{
    const int base = face.ascent();
    const BMFontWriter writer({face.familyName(), font.pixelSize,
                               face.lineSpacing() + advancePadding, base, SdfFace::padding,
                               QSize(atlasSize, atlasSize), font.name + ".png"});
    return writer.write(charRecords(glyphs, corners, base), kerningPairs(face));
}

std::vector<CharRecord> AtlasFont::charRecords(const std::vector<RenderedGlyph> &glyphs,
                                               const std::vector<QPoint> &corners, int base) const
{
    std::vector<CharRecord> records;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        records.push_back(charRecord(font.entries[i], glyphs[i], corners[i], base));
    return records;
}

CharRecord AtlasFont::charRecord(const FontDefinition::Entry &entry, const RenderedGlyph &glyph,
                                 QPoint corner, int base)
{
    CharRecord record;
    record.id = entry.id;
    if (entry.codePoint == 0)
        return record; // a control id: no box and no advance
    // The box starts 8 px left of the ink and the advance grows by 14: inkLeft 3 and advance 30
    // give xOffset -5 and xAdvance 44.
    record.xOffset = glyph.inkLeft - SdfFace::padding;
    record.xAdvance = glyph.advance + advancePadding;
    // A space has no ink but still moves the pen, so it leaves with its advance set and a zero
    // box.
    if (glyph.field.isNull())
        return record;
    record.x = corner.x();
    record.y = corner.y();
    record.width = glyph.field.width();
    record.height = glyph.field.height();
    // Measured downwards from the top of the line: base 62 and inkTop 41 give 62 - 41 - 8 = 13.
    record.yOffset = base - glyph.inkTop - SdfFace::padding;
    return record;
}

// Tries every ordered pair of entries, so the work grows with the square of their number. Pairs
// are stored by descriptor id, so two ids that show the same character each get their own lines.
// Amounts that round to zero are left out.
std::vector<KerningPair> AtlasFont::kerningPairs(const SdfFace &face) const
{
    std::vector<KerningPair> pairs;
    if (!face.hasKerning())
        return pairs;
    for (const FontDefinition::Entry &left : font.entries) {
        for (const FontDefinition::Entry &right : font.entries) {
            if (left.codePoint == 0 || right.codePoint == 0)
                continue;
            const int amount = face.kerning(left.codePoint, right.codePoint);
            if (amount != 0)
                pairs.push_back({left.id, right.id, amount});
        }
    }
    return pairs;
}

void AtlasFont::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, just like a file that does not open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray AtlasFont::licence() const
{
    // The sources keep their listed order with a line feed between them; a single source is copied
    // unchanged.
    QByteArrayList parts;
    for (const QString &source : font.licenceSources)
        parts.append(readFile(source));
    return parts.join('\n');
}

QByteArray AtlasFont::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

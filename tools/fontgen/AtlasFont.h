/*
 * Declares a generator whose constructor only stores the definition; the work happens in
 * writeTo(). The face, glyphs and corners pass between the private steps as arguments and are not
 * kept, and the steps that do not need the definition are static.
 */
#pragma once

#include "CharRecord.h"
#include "FontDefinition.h"
#include "KerningPair.h"
#include "RenderedGlyph.h"

#include <QDir>
#include <QImage>
#include <QPoint>
#include <vector>

class SdfFace;

// Renders one font's glyphs, packs them into an atlas and writes the atlas,
// its BMFont descriptor and the face's licence.
class AtlasFont
{
public:
    // Side of the square atlas in pixels, used for packing, for the image and for the size given
    // in the descriptor.
    static constexpr int atlasSize = 512;

    explicit AtlasFont(FontDefinition font);

    // The directory must already exist, since opening a file does not create it.
    void writeTo(const QDir &directory) const;

private:
    std::vector<RenderedGlyph> renderGlyphs(const SdfFace &face) const;
    std::vector<CharRecord> charRecords(const std::vector<RenderedGlyph> &glyphs,
                                        const std::vector<QPoint> &corners, int base) const;
    static CharRecord charRecord(const FontDefinition::Entry &entry, const RenderedGlyph &glyph,
                                 QPoint corner, int base);
    std::vector<KerningPair> kerningPairs(const SdfFace &face) const;
    static std::vector<QPoint> pack(const std::vector<RenderedGlyph> &glyphs);
    static QImage atlas(const std::vector<RenderedGlyph> &glyphs,
                        const std::vector<QPoint> &corners);
    static void drawGlyph(QImage &atlas, const RenderedGlyph &glyph, QPoint corner);
    QByteArray descriptor(const SdfFace &face, const std::vector<RenderedGlyph> &glyphs,
                          const std::vector<QPoint> &corners) const;
    static void writeFile(const QString &path, const QByteArray &bytes);
    QByteArray licence() const;
    static QByteArray readFile(const QString &path);

    // The order of its entries sets the order of the glyphs, corners and char lines.
    FontDefinition font;
};

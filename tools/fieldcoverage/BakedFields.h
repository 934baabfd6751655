#pragma once

#include "PlacedField.h"
#include "text/Glyph.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <optional>

// The baked Latin atlas as the labels read it: the descriptor's glyph table
// and base, and the atlas's alpha channel, where the fields are.
class BakedFields
{
public:
    // Nothing, with one line in `error`, when either file cannot be read.
    static std::optional<BakedFields> read(const QString &descriptorPath, const QString &atlasPath,
                                           QString *error);

    bool has(QChar character) const { return glyphs.contains(QString(character)); }
    // The character's field; has(character) first.
    PlacedField field(QChar character) const;

private:
    BakedFields(QMap<QString, Glyph> glyphs, int base, QImage alpha);
    // The "base=" of the descriptor's "common" line: how far the baseline
    // lies below the pen's line. -1 when there is none.
    static int baseOf(const QString &descriptorPath);

    QMap<QString, Glyph> glyphs;
    int base;
    QImage alpha;
};

/*
 * Loads a baked atlas and its descriptor once, then hands out a PlacedField per character without
 * touching the disk again. read() gathers the glyph table, the base and the alpha channel and
 * builds the object only when all of them are there. field() therefore has no failure to report
 * and relies on has() being asked first.
 */
#include "BakedFields.h"

#include "text/FontDescriptor.h"

#include <QFile>
#include <QRegularExpression>

std::optional<BakedFields> BakedFields::read(const QString &descriptorPath,
                                             const QString &atlasPath, QString *error)
{
    QMap<QString, Glyph> glyphs = FontDescriptor::read(descriptorPath, FontDescriptor::Latin);
    const int base = baseOf(descriptorPath);
    if (glyphs.isEmpty() || base < 0) {
        *error = descriptorPath + ": not a font descriptor with glyphs and a base";
        return std::nullopt;
    }
    const QImage atlas(atlasPath);
    if (atlas.isNull()) {
        *error = atlasPath + ": not an image";
        return std::nullopt;
    }
    return BakedFields(std::move(glyphs), base, PlacedField::alphaChannel(atlas));
}

BakedFields::BakedFields(QMap<QString, Glyph> glyphs, int base, QImage alpha)
    : glyphs(std::move(glyphs)), base(base), alpha(std::move(alpha))
{
}

int BakedFields::baseOf(const QString &descriptorPath)
{
    QFile file(descriptorPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The header is two short lines; a hostile file gets no further than that.
    for (int line = 0; line < 2 && !file.atEnd(); ++line) {
        // A line longer than 4096 bytes arrives in pieces, and each piece uses up one of the two
        // turns.
        const QString text = QString::fromUtf8(file.readLine(4096));
        if (!text.startsWith(QLatin1String("common ")))
            continue;
        // The closing \b makes a seven-digit base fail to match instead of being cut to six
        // digits, and six always fit an int.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\sbase=(\\d{1,6})\\b")).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    return -1;
}

PlacedField BakedFields::field(QChar character) const
{
    return PlacedField::baked(alpha, glyphs.value(QString(character)), base);
}

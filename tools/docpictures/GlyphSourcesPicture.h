#pragma once

#include <QImage>
#include <QString>
#include <optional>

class GlyphComparison;

// One glyph at a size far above the fields' own: as FreeType renders it
// directly, and from both sources of distance fields, the baked atlas's
// field and the one made at run time, each as the font shader draws it
// (evaluated on the CPU); below each field its absolute coverage error
// against FreeType's rendering as heat, black for none, red for a half,
// yellow for all.
class GlyphSourcesPicture
{
public:
    // Nothing, with one line in `error`, when a font or a field is missing.
    static std::optional<QImage> draw(const QString &fontPath, QChar character, int pixelsPerEm,
                                      QString *error);

private:
    static QImage compose(const GlyphComparison &baked, const GlyphComparison &runTime);
    static QImage referenceImage(const GlyphComparison &comparison, const QRect &area);
    static QImage coverageImage(const GlyphComparison &comparison, const QRect &area);
    static QImage errorImage(const GlyphComparison &comparison, const QRect &area);
    static QImage scale();
    static QString errorLabel(const QString &source, const GlyphComparison &comparison);
};

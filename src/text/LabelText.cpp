#include "text/LabelText.h"

#include <QTextBoundaryFinder>

namespace {

const QChar ellipsis(0x2026);

bool breaksLine(char16_t unit)
{
    switch (unit) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// The end of the last whole grapheme of `text` that ends at or before
// `limit`, so that a clipped label never splits a character from its marks.
int wholeGraphemesEnd(const QString &text, int limit)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    if (graphemes.isAtBoundary())
        return limit;
    const int previous = int(graphemes.toPreviousBoundary());
    return previous < 0 ? 0 : previous;
}

} // namespace

QString LabelText::sanitized(const QString &text)
{
    QString clean;
    clean.reserve(qMin(int(text.size()), 2 * longest + 2));
    int codePoints = 0;
    // Where the text must end to leave room for the ellipsis.
    int clipAt = 0;
    const int length = int(text.size());
    for (int i = 0; i < length && codePoints <= longest; ++i) {
        if (codePoints == longest - 1)
            clipAt = int(clean.size());
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            clean.append(unit);
            clean.append(text.at(++i));
        } else if (unit.isSurrogate()) {
            clean.append(QChar(QChar::ReplacementCharacter));
        } else if (breaksLine(unit.unicode())) {
            // A Windows line end is one break, so one space.
            if (unit == u'\r' && i + 1 < length && text.at(i + 1) == u'\n')
                ++i;
            clean.append(QLatin1Char(' '));
        } else if (unit.category() == QChar::Other_Control) {
            continue;
        } else {
            clean.append(unit);
        }
        ++codePoints;
    }
    if (codePoints <= longest)
        return clean;
    // The one code point read past the limit lets the finder see whether the
    // clip falls inside a grapheme.
    clean.truncate(wholeGraphemesEnd(clean, clipAt));
    clean.append(ellipsis);
    return clean;
}

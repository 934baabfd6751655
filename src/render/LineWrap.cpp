#include "render/LineWrap.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

// Greedy: each line takes the words that fit, and the spaces where it
// breaks are dropped.
QStringList wrappedLines(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    QStringList lines;
    int start = 0;
    int end = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (int boundary = breaks.toNextBoundary(); boundary > 0; boundary = breaks.toNextBoundary()) {
        const QString line = text.mid(start, boundary - start).trimmed();
        if (end > start && metrics.horizontalAdvance(line) > width) {
            lines << text.mid(start, end - start).trimmed();
            start = end;
        }
        end = boundary;
    }
    lines << text.mid(start).trimmed();
    return lines;
}

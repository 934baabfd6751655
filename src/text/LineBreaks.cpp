/*
 * Cuts text at the places where Unicode lets a line break, then packs the pieces greedily into
 * lines, measuring each candidate with the caller's advance function.
 */
#include "text/LineBreaks.h"

#include <QTextBoundaryFinder>

QStringList LineBreaks::pieces(const QString &text)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int start = 0;
    while (finder.toNextBoundary() != -1) {
        pieces.append(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    return pieces;
}

QStringList LineBreaks::wrapped(const QString &text, int width, const Advance &advance)
{
    QStringList lines;
    QString line;
    for (const QString &piece : pieces(text)) {
        // Measured without its trailing spaces, so a space past the width never pushes its word
        // down; an empty line accepts a piece of whatever width.
        if (!line.isEmpty() && advance(withoutTrailingSpaces(line + piece)) > width) {
            lines.append(withoutTrailingSpaces(line));
            line.clear();
        }
        line += piece;
    }
    lines.append(withoutTrailingSpaces(line));
    return lines;
}

QString LineBreaks::withoutTrailingSpaces(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Lines of text no wider than a width, broken where Unicode lets a line
// break: between words, after a hyphen, and between the characters of
// Chinese or Japanese, which break without spaces.
class LineBreaks
{
public:
    // How wide a piece of text is drawn, in pixels.
    using Advance = std::function<int(const QString &)>;

    // The text cut at every place a line may break, each piece with the
    // spaces after it.
    static QStringList pieces(const QString &text);
    // Greedy: each line takes the pieces that fit, the spaces where it
    // breaks left out; a piece wider than `width` keeps a line of its own,
    // so no line is ever offered less than its widest piece.
    static QStringList wrapped(const QString &text, int width, const Advance &advance);
    static QString withoutTrailingSpaces(QString text);
};

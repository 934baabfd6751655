#pragma once

#include <QStringList>

class QFontMetrics;

// The text in lines no wider than `width` wherever the script lets a line
// break: between words, and between the characters of Chinese; one line
// when it fits whole. A word wider than `width` keeps a line to itself.
QStringList wrappedLines(const QString &text, const QFontMetrics &metrics, int width);

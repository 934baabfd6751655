#include "text/FontDescriptor.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QStringView>
#include <QTextStream>

namespace {

constexpr int headerLines = 4;
constexpr int glyphFields = 8;

QString latinKey(int id)
{
    return id >= 32 && id <= 126 ? QString(QChar(id)) : QString();
}

// The Cyrillic atlas keeps the ASCII id range: the letters sit where the Latin
// letters and a few punctuation marks would be.
QString cyrillicKey(int id)
{
    if (id == 0)
        return QStringLiteral("0");
    if (id == 38)
        return QString(QChar(0x044F));
    if (id == 60)
        return QString(QChar(0x0401));
    if (id == 62)
        return QString(QChar(0x0451));
    if (id >= 64 && id <= 91)
        return QString(QChar(0x0410 + id - 64));
    if (id >= 93 && id <= 95)
        return QString(QChar(0x042D + id - 93));
    if (id >= 96 && id <= 126)
        return QString(QChar(0x0430 + id - 96));
    return id >= 32 && id <= 92 ? QString(QChar(id)) : QString();
}

// The Chinese atlas holds only the characters the scene's labels use; ids are
// their code points.
QString chineseKey(int id)
{
    static const int ids[] = {19990, 20113, 20320, 22238, 22909, 23478, 26441, 30028, 65281, 65292};
    for (int known : ids)
        if (id == known)
            return QString(QChar(id));
    return QString();
}

using KeyFunction = QString (*)(int);

KeyFunction keyFunction(int script)
{
    switch (script) {
    case FontDescriptor::Latin:
        return latinKey;
    case FontDescriptor::Cyrillic:
        return cyrillicKey;
    case FontDescriptor::Chinese:
        return chineseKey;
    default:
        return nullptr;
    }
}

// Line 4 is "chars count=N"; its parts are separated by single spaces.
int glyphCount(const QString &countLine)
{
    const QStringList parts = countLine.split(QLatin1Char(' '));
    return parts.size() < 2 ? 0 : FontDescriptor::fieldValue(parts.at(1));
}

// The parts between runs of white space, as splitting at \s+ without empty
// parts gives them: \s is every character QChar::isSpace() accepts, the
// no-break and ideographic spaces included. A regex engine's per-match
// allocations would dominate reading a descriptor.
QStringList whitespaceSeparated(const QString &line)
{
    QStringList parts;
    int start = -1;
    for (int i = 0; i <= line.size(); ++i) {
        const bool separator = i == line.size() || line.at(i).isSpace();
        if (separator && start >= 0) {
            parts << line.mid(start, i - start);
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    return parts;
}

// Fields are read by position: char, id, x, y, width, height, xoffset,
// yoffset, xadvance. Returns false for a line that is too short.
bool parseGlyphLine(const QString &line, int *id, Glyph *glyph)
{
    const QStringList tokens = whitespaceSeparated(line);
    if (tokens.size() < glyphFields + 1)
        return false;
    *id = FontDescriptor::fieldValue(tokens.at(1));
    glyph->x = FontDescriptor::fieldValue(tokens.at(2));
    glyph->y = FontDescriptor::fieldValue(tokens.at(3));
    glyph->width = FontDescriptor::fieldValue(tokens.at(4));
    glyph->height = FontDescriptor::fieldValue(tokens.at(5));
    glyph->xOffset = FontDescriptor::fieldValue(tokens.at(6));
    glyph->yOffset = FontDescriptor::fieldValue(tokens.at(7));
    glyph->xAdvance = FontDescriptor::fieldValue(tokens.at(8));
    return true;
}

} // namespace

QMap<QString, Glyph> FontDescriptor::read(const QString &path, int script)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Failed to open the file: " << path;
        return {};
    }
    QTextStream stream(&file);
    return parse(stream.readAll(), script);
}

QMap<QString, Glyph> FontDescriptor::parse(const QString &text, int script)
{
    QMap<QString, Glyph> table;
    const KeyFunction keyOf = keyFunction(script);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (!keyOf || lines.size() < headerLines)
        return table;
    // Bounded by the lines present, so a wrong count neither overruns nor
    // overflows.
    const int count = qBound(0, glyphCount(lines.at(headerLines - 1)), lines.size() - headerLines);
    for (int i = headerLines; i < headerLines + count; ++i) {
        int id = 0;
        Glyph glyph;
        if (parseGlyphLine(lines.at(i), &id, &glyph))
            table.insert(keyOf(id), glyph);
    }
    return table;
}

int FontDescriptor::fieldValue(const QString &token)
{
    const int equals = token.indexOf(QLatin1Char('='));
    // toInt() yields 0 for anything that is not a whole 32-bit number and
    // accepts the surrounding whitespace, such as a line's CR.
    return QStringView(token).mid(equals + 1).toInt(nullptr, 10);
}

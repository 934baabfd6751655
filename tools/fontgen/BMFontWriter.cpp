/*
 * Builds the descriptor's text in memory from a header, char records and kerning pairs. write()
 * puts the lines together in a fixed order and takes both counts from the vectors, so they match
 * the lines that follow. Records are neither sorted nor checked; their order is the caller's.
 */
#include "BMFontWriter.h"

#include <QStringList>

BMFontWriter::BMFontWriter(Header header) : header(std::move(header)) {}

QString BMFontWriter::infoLine() const
{
    // Distance-field font tools report a spacing of -2: the advance covers
    // both paddings less 2 px, which closes up the padded boxes.
    return QString("info face=\"%1\" size=%2 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 "
                   "smooth=1 aa=1 padding=%3,%3,%3,%3 spacing=-2,-2")
        .arg(header.face)
        .arg(header.size)
        .arg(header.padding);
}

QString BMFontWriter::commonLine() const
{
    return QString("common lineHeight=%1 base=%2 scaleW=%3 scaleH=%4 pages=1 packed=0")
        .arg(header.lineHeight)
        .arg(header.base)
        .arg(header.atlasSize.width())
        .arg(header.atlasSize.height());
}

// The widths are minimums: id 65 is padded with four spaces, while a longer number is written
// whole and shifts the rest.
QString BMFontWriter::charLine(const CharRecord &record)
{
    return QString::asprintf("char id=%-6d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d "
                             "yoffset=%-5d xadvance=%-5d page=0  chnl=0",
                             record.id, record.x, record.y, record.width, record.height,
                             record.xOffset, record.yOffset, record.xAdvance);
}

QString BMFontWriter::kerningLine(const KerningPair &pair)
{
    return QString::asprintf("kerning first=%-6d second=%-6d amount=%d", pair.first, pair.second,
                             pair.amount);
}

QByteArray BMFontWriter::write(const std::vector<CharRecord> &chars,
                               const std::vector<KerningPair> &kernings) const
{
    QStringList lines{infoLine(), commonLine(),
                      QString("page id=0 file=\"%1\"").arg(header.pageFile),
                      QString("chars count=%1").arg(chars.size())};
    for (const CharRecord &record : chars)
        lines << charLine(record);
    lines << QString("kernings count=%1").arg(kernings.size());
    for (const KerningPair &pair : kernings)
        lines << kerningLine(pair);
    // join() puts CR LF only between lines, so the last one needs its own. The face and page names
    // must fit Latin-1 to survive the conversion.
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

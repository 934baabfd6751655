#pragma once

#include "CharRecord.h"
#include "KerningPair.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <vector>

// Formats a BMFont text descriptor with one page. Lines end in CR LF, and the
// char lines start on line 5 with their fields in the classic order, since the
// viewer reads those lines by position.
class BMFontWriter
{
public:
    struct Header
    {
        QString face;
        int size;
        int lineHeight;
        int base;
        int padding;
        QSize atlasSize;
        QString pageFile;
    };

    explicit BMFontWriter(Header header);

    QByteArray write(const std::vector<CharRecord> &chars,
                     const std::vector<KerningPair> &kernings) const;

private:
    QString infoLine() const;
    QString commonLine() const;
    static QString charLine(const CharRecord &record);
    static QString kerningLine(const KerningPair &pair);

    Header header;
};

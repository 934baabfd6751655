#pragma once

#include "text/Glyph.h"

#include <QMap>
#include <QString>

// Reads the glyph table of a BMFont text descriptor: line 4 gives the glyph
// count N, lines 5 to N + 4 one glyph each, with fields taken by position.
// Ids become one-character keys through the script's fixed table; an id the
// table lacks gives the empty key, and a later line replaces an earlier one
// under the same key. Needs no OpenGL.
class FontDescriptor
{
public:
    // Which id-to-character table turns descriptor ids into keys.
    enum Script
    {
        Latin = 0,
        Cyrillic = 1,
        Chinese = 2
    };

    // An unreadable file gives one line on the debug output and an empty table.
    static QMap<QString, Glyph> read(const QString &path, int script);
    // Any other script, and a text too short for its header, give an empty table.
    static QMap<QString, Glyph> parse(const QString &text, int script);
    // The integer after the token's first "=", or the whole token without
    // one; 0 for anything that is not a 32-bit decimal number.
    static int fieldValue(const QString &token);
};

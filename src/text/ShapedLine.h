#pragma once

#include "text/ShapedGlyph.h"

#include <QString>
#include <vector>

// A line of text as shaped: its glyphs in visual order, left to right.
struct ShapedLine
{
    // The text that was shaped, as LabelText::sanitized() made it.
    QString text;
    std::vector<ShapedGlyph> glyphs;
    // The pen's travel over the whole line, in em.
    float advance = 0.0f;

    // Where a caret before the character at `index` of `text` stands, in em
    // from the line's start (0 to text.size(); the end of the text after its
    // last character), on the side of the glyph that its direction reads first.
    float caretX(int index) const;
};

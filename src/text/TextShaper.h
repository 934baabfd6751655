#pragma once

#include "text/FontCollection.h"
#include "text/ShapedLine.h"

#include <QString>

// Shapes a line of any script with HarfBuzz: the bidirectional levels from
// FriBidi, then runs of one level, script (Common and Inherited characters
// join their neighbours'), language and face (from the collection, with
// fallback for characters a face lacks), each shaped in its own direction
// with the whole line as context, and the runs set out in visual order.
// Needs no OpenGL; GUI thread only.
class TextShaper
{
public:
    explicit TextShaper(FontCollection &fonts);

    // `text` goes through LabelText::sanitized() first. A character that no
    // face has becomes one placeholder glyph, a pair of surrogates included.
    ShapedLine shape(const QString &text) const;

private:
    FontCollection &fonts;
};

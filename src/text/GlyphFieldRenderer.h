#pragma once

#include "text/FontFace.h"
#include "text/GlyphField.h"

#include <QString>
#include <optional>

// Makes glyph fields with FreeType's own distance-field renderers, at the
// em size, spread and padding of the baked Latin atlas, so that both kinds
// draw alike through one shader: "sdf" from the outline, "bsdf" from the
// strike of a face that has bitmaps only. Needs no OpenGL.
class GlyphFieldRenderer
{
public:
    static constexpr int emPixels = 58;
    static constexpr int spread = 10;
    static constexpr int padding = 8;
    // The caret's ends, in em from the baseline, y up.
    static constexpr float caretBottom = -0.25f;
    static constexpr float caretTop = 0.95f;

    // Sets both renderers' spread on `library`, whose documented defaults
    // differ; false where this FreeType has no distance-field renderer.
    static bool configure(FT_Library library);
    // The field of `glyph` of `face`; an empty field for a glyph without
    // ink, and nothing, with FreeType's reason in `error`, when it fails.
    static std::optional<GlyphField> render(const FontFace &face, quint32 glyph, QString *error);
    // The hollow box shown for a character that no installed font has,
    // sized as a capital letter.
    static GlyphField placeholder();
    // A thin solid bar from the descent to the ascent: the editing caret.
    static GlyphField caret();
};

#pragma once

#include <QString>
#include <ft2build.h>
#include FT_FREETYPE_H

// FreeType's own words for an error. Debian's FreeType is built without
// FT_Error_String(); the list of error names in its headers gives them all
// the same.
class FreeTypeError
{
public:
    // "FreeType error N" for a code the list lacks.
    static QString message(FT_Error error);
};

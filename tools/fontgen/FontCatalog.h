#pragma once

#include "FontDefinition.h"

#include <vector>

// The fonts the viewer ships, each drawn from a face of a Debian font package.
class FontCatalog
{
public:
    static std::vector<FontDefinition> fonts();

private:
    static FontDefinition latin();
    static FontDefinition cyrillic();
    static FontDefinition chinese();
    static char32_t cyrillicCharacter(int id);
};

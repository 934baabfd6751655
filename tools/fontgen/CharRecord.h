#pragma once

// One "char" line of a BMFont descriptor.
struct CharRecord
{
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
};

#pragma once

// One "kerning" line of a BMFont descriptor, ids as in the char lines.
struct KerningPair
{
    int first = 0;
    int second = 0;
    int amount = 0;
};

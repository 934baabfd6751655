#ifndef CHARRECORD_H
#define CHARRECORD_H

// One "char" line of a BMFont descriptor.
struct CharRecord
{
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
};

#endif // CHARRECORD_H

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One font to generate: which face draws it, at what size, and which
// character each descriptor id shows.
struct FontDefinition
{
    // An id with codePoint 0 draws nothing (control ids such as the line feed).
    struct Entry
    {
        int id;
        char32_t codePoint;
    };

    QString name; // file stem of the .fnt and .png
    QString facePath;
    int faceIndex;
    int pixelSize;
    QStringList licenceSources; // joined into the licence copy
    QString licenceName;        // file name of the licence copy beside the atlas
    std::vector<Entry> entries;
};

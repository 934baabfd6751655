// Writes the viewer's distance-field font atlases, their BMFont descriptors
// and the faces' licences into the directory given on the command line.

#include "AtlasFont.h"
#include "FontCatalog.h"

#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outputDir>\n", argv[0]);
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.exists()) {
        std::fprintf(stderr, "fontgen: %s is not a directory\n", argv[1]);
        return 1;
    }
    try {
        for (const FontDefinition &font : FontCatalog::fonts())
            AtlasFont(font).writeTo(directory);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "fontgen: %s\n", error.what());
        return 1;
    }
    return 0;
}

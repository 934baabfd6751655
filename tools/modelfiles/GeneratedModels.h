#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The glTF files that the performance measurements read, made in code: the
// relief grids of 10 k, 100 k and 1 M triangles, the cube lattice as 1, 10,
// 100 and 1,000 objects, and the textured card.
class GeneratedModels
{
public:
    // The file of a grid of that many triangles, of the lattice in that many
    // objects, and of the card.
    static QString gridName(int triangles);
    static QString cubesName(int objects);
    static QString cardName();

    static bool writeGrid(const QString &path, int triangles);
    static bool writeCubes(const QString &path, int objects);
    static bool writeCard(const QString &path);

    // Writes every file into `folder`; the names of those it could not write.
    static QStringList writeAll(const QDir &folder);
};

#pragma once

#include <QString>
#include <QVector3D>
#include <array>

// The greetings over the selected object, one line per script (English,
// Russian, Chinese from the top, indexed as the fonts' scripts are), each
// with its text and height over the house and over the tree.
class LabelPlacement
{
public:
    struct Line
    {
        QString houseText;
        float heightOverHouse;
        QString treeText;
        float heightOverTree;
    };

    static const std::array<Line, 3> &lines();

    // Two units to the left of the object; the heights are above the ground,
    // not above the object.
    static QVector3D position(const Line &line, const QVector3D &object, bool overHouse);
    static const QString &text(const Line &line, bool overHouse);
};

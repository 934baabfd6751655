/*
 * Holds the greetings in one table, built on first use and handed out by reference, and picks a
 * line's house or tree half.
 */
#include "render/LabelPlacement.h"

const std::array<LabelPlacement::Line, 3> &LabelPlacement::lines()
{
    static const std::array<Line, 3> table = {{
        {QStringLiteral("Hello house!"), 6.0f, QStringLiteral("Hello spruce!"), 5.0f},
        {QStringLiteral("Привет, дом!"), 5.4f, QStringLiteral("Привет, ёлка!"), 4.4f},
        // Both end in the full-width exclamation mark.
        {QStringLiteral("你好回家！"), 4.6f, QStringLiteral("云杉你好！"), 3.6f},
    }};
    return table;
}

QVector3D LabelPlacement::position(const Line &line, const QVector3D &object, bool overHouse)
{
    const float height = overHouse ? line.heightOverHouse : line.heightOverTree;
    // The object's own y is ignored: at (3, 1, -2) the first house line goes to (1, 6, -2).
    return QVector3D(object.x() - 2.0f, height, object.z());
}

const QString &LabelPlacement::text(const Line &line, bool overHouse)
{
    return overHouse ? line.houseText : line.treeText;
}

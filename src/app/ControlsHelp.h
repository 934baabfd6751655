#pragma once

#include <QString>
#include <QVector>

class QPainter;
class QRect;

// The table of every input the viewer answers, by device: shown over the
// scene with F1 or ?, and the same table as the README's.
class ControlsHelp
{
public:
    struct Row
    {
        QString device;
        QString input;
        QString effect;
    };

    static const QVector<Row> &rows();

    // Paints the table on a dark panel centred in `area`, in logical pixels.
    static void paint(QPainter &painter, const QRect &area);
};

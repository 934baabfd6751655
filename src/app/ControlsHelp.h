#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <optional>

class QPainter;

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
        // A few words of the effect, for windows where no full table fits.
        QString shortEffect;
        // The device's English name: rows group by it, whatever a catalogue
        // makes of two devices' names.
        QString deviceKey;

        bool operator==(const Row &other) const
        {
            return device == other.device && input == other.input && effect == other.effect &&
                   shortEffect == other.shortEffect && deviceKey == other.deviceKey;
        }
    };

    // The pixel size the table starts at, and the smallest it shrinks to
    // before it wraps into columns: below 8 px the default sans serif fonts
    // lose their x-height to hinting and letters merge at a pixel ratio of 1.
    static constexpr int normalPixelSize = 12;
    static constexpr int legiblePixelSize = 8;

    enum class Role
    {
        Heading,
        Input,
        Effect,
        // The one line shown where no legible table fits.
        Note
    };

    // One line of text: a heading, an input or effect (or one line of it,
    // where it wraps) or the note, with the top left of its line box.
    struct Text
    {
        QString text;
        QPoint topLeft;
        Role role;
        // The index in the rows laid out of the line's row; for a heading,
        // the first row under it; -1 for the note.
        int row;
    };

    struct Layout
    {
        // Headings use `headingFont`, every other line `font`.
        QFont font;
        QFont headingFont;
        QRect panel;
        QVector<Text> texts;
        // Every other row of a group is shaded, so that a wrapped row reads as one.
        QVector<QRect> shadedRows;
        // Whether the effects shown are the rows' short ones, the full ones
        // fitting nowhere.
        bool shortEffects = false;
    };

    // In the language of the catalogues installed now: cheap enough to read
    // for every layout, so that the table follows a change of language.
    static QVector<Row> rows();
    // The heading over a device's rows where they go on in the next column.
    static QString continuedHeading(const QString &device);

    // Where each line of rows() goes in `area`, in the application's layout
    // direction.
    static Layout layout(const QRect &area, const QVector<QRect> &keepClear = {});
    // Where each line of `rows` goes in `area`, in logical pixels, kept off
    // every box of `keepClear`: the one-column table at the largest size
    // that fits, else two columns of device groups with wrapped cells, else
    // two columns with a device's rows going on in the second, else the same
    // in three columns, else all of that again with the short effects, else
    // the note. Right to left, the columns run from
    // the right and each line ends at its cell's right edge.
    static Layout layout(const QRect &area, const QVector<QRect> &keepClear,
                         const QVector<Row> &rows, Qt::LayoutDirection direction);
    // Paints the layout of rows() on a dark panel, in the painter's layout
    // direction.
    void paint(QPainter &painter, const QRect &area, const QVector<QRect> &keepClear = {});

private:
    // The help is painted on every frame it shows, and the frames of a
    // camera move keep the window's size: the last layout is kept, with what
    // it was laid out for.
    std::optional<Layout> placed;
    QVector<Row> placedRows;
    QRect placedArea;
    QVector<QRect> placedClear;
    Qt::LayoutDirection placedDirection = Qt::LeftToRight;
};

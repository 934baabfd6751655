#include "app/ControlsHelp.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPair>
#include <QSize>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Layout = ControlsHelp::Layout;
using Role = ControlsHelp::Role;
using Row = ControlsHelp::Row;
using Text = ControlsHelp::Text;

// Between the panel and the window's edge or the area kept clear.
constexpr int panelMargin = 2;
constexpr int panelRadius = 6;
constexpr int notePadding = 4;
// How far a shaded row reaches past its column, into the padding or the gap.
constexpr int shadeOverhang = 2;

// Few words, so that the note fits a window a hundred-odd pixels wide at
// the legible size.
QString tooSmallNote()
{
    return QCoreApplication::translate("ControlsHelp", "Window too small for help");
}

struct Spacing
{
    int padding;
    // Between an input and its effect.
    int cellGap;
    // Between two columns of device groups.
    int columnGap;
    // Below each heading and row.
    int rowGap;
};

Spacing tableSpacing(int pixelSize)
{
    return {pixelSize, pixelSize, 0, 2};
}

// Tighter, so that two columns fit where one does not; the shaded rows
// keep the rows apart instead of a gap.
Spacing columnsSpacing(int pixelSize)
{
    return {4, pixelSize / 2, pixelSize, 0};
}

// How many lines a text wraps into at every width it can take, as pairs of
// the narrowest width giving a count and that count, widest first: greedy
// wrapping changes only where its widest line stops fitting, so a handful
// of wraps answer every width the search below asks about.
using WrapSteps = QVector<QPair<int, int>>;

// Qt's default font, whatever the system makes it.
QFont defaultFont(int pixelSize, bool bold)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The advance of `text` in `font`, remembered across layouts: the search for
// one measures the same words and lines many times over, and the help is
// laid out again on every frame it shows.
int rememberedAdvance(const QFont &font, const QString &fontKey, const QString &text)
{
    static QHash<QPair<QString, QString>, int> advances;
    const QPair<QString, QString> key(fontKey, text);
    auto known = advances.constFind(key);
    if (known == advances.constEnd())
        known = advances.insert(key, QFontMetrics(font).horizontalAdvance(text));
    return *known;
}

// Qt's default font at one pixel size, for the cells and for the headings.
struct Fonts
{
    explicit Fonts(int pixelSize)
        : text(defaultFont(pixelSize, false)), heading(defaultFont(pixelSize, true)),
          lineHeight(QFontMetrics(text).height()),
          headingLineHeight(QFontMetrics(heading).height()), textKey(text.key()),
          headingKey(heading.key())
    {
    }

    int advance(const QString &line) const { return rememberedAdvance(text, textKey, line); }
    int headingAdvance(const QString &line) const
    {
        return rememberedAdvance(heading, headingKey, line);
    }
    // How `line` wraps at every width, remembered for this layout.
    const WrapSteps &steps(const QString &line) const;

    QFont text;
    QFont heading;
    int lineHeight;
    int headingLineHeight;

private:
    QString textKey;
    QString headingKey;
    mutable QHash<QString, WrapSteps> wraps;
};

// The rows of one device under its heading; or, where a device's rows go on
// in the next column, the part of them in one column.
struct Group
{
    int first;
    int count;
};

// Where a device's rows part between two columns, each part keeps this many
// rows at least: a lone row under a repeated heading reads as a device of
// its own.
constexpr int minRowsParted = 2;

QVector<Group> deviceGroups()
{
    QVector<Group> groups;
    const QVector<Row> &rows = ControlsHelp::rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (groups.isEmpty() || rows[i].deviceKey != rows[groups.last().first].deviceKey)
            groups.append({i, 0});
        ++groups.last().count;
    }
    return groups;
}

bool startsDevice(int row)
{
    const QVector<Row> &rows = ControlsHelp::rows();
    return row == 0 || rows[row].deviceKey != rows[row - 1].deviceKey;
}

// A device's rows carried on from the column before repeat its heading, so
// that no row reads as the device above it.
QString headingOf(const Group &group)
{
    const QString &device = ControlsHelp::rows()[group.first].device;
    return startsDevice(group.first) ? device : ControlsHelp::continuedHeading(device);
}

// The device groups' rows from `first` up to `end`, a group cut where the
// range cuts it.
QVector<Group> groupsBetween(int first, int end)
{
    QVector<Group> parts;
    for (const Group &group : deviceGroups()) {
        const int from = qMax(first, group.first);
        const int to = qMin(end, group.first + group.count);
        if (from < to)
            parts.append({from, to - from});
    }
    return parts;
}

// The rows the second of two columns may start at: each group's first row,
// and with `partGroups` also a row inside a group that leaves both of its
// parts `minRowsParted` rows.
QVector<int> secondColumnStarts(bool partGroups)
{
    QVector<int> starts;
    for (const Group &group : deviceGroups()) {
        if (group.first > 0)
            starts.append(group.first);
        if (!partGroups)
            continue;
        for (int rows = minRowsParted; rows <= group.count - minRowsParted; ++rows)
            starts.append(group.first + rows);
    }
    return starts;
}

// Greedy word wrap; a word wider than `width` gets a line of its own, so
// no cell is ever offered less than its widest word.
QStringList wrapped(const Fonts &fonts, const QString &text, int width)
{
    QStringList lines;
    for (const QString &word : text.split(' ')) {
        if (!lines.isEmpty() && fonts.advance(lines.last() + ' ' + word) <= width)
            lines.last() += ' ' + word;
        else
            lines.append(word);
    }
    return lines;
}

int widestLine(const Fonts &fonts, const QStringList &lines)
{
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, fonts.advance(line));
    return widest;
}

WrapSteps wrapSteps(const Fonts &fonts, const QString &text)
{
    const int widestWord = widestLine(fonts, text.split(' '));
    WrapSteps steps;
    int width = fonts.advance(text);
    for (;;) {
        const QStringList lines = wrapped(fonts, text, width);
        const int widest = widestLine(fonts, lines);
        steps.append({widest, int(lines.size())});
        if (widest <= widestWord)
            return steps;
        width = widest - 1;
    }
}

const WrapSteps &Fonts::steps(const QString &text) const
{
    auto known = wraps.constFind(text);
    if (known == wraps.constEnd())
        known = wraps.insert(text, wrapSteps(*this, text));
    return *known;
}

int linesAt(const WrapSteps &steps, int width)
{
    for (const QPair<int, int> &step : steps) {
        if (width >= step.first)
            return step.second;
    }
    return steps.last().second;
}

// The groups of one column and the widths of its input and effect cells.
struct Column
{
    QVector<Group> groups;
    int inputWidth = 0;
    int effectWidth = 0;
};

// The sizes of columns at one font and spacing.
class ColumnMeasure
{
public:
    ColumnMeasure(const Fonts &fonts, const Spacing &spacing) : fonts(fonts), spacing(spacing)
    {
        for (const Row &row : ControlsHelp::rows()) {
            inputSteps.append(fonts.steps(row.input));
            effectSteps.append(fonts.steps(row.effect));
        }
    }

    const Fonts &fonts;
    const Spacing spacing;

    int width(const Column &column) const
    {
        int width = column.inputWidth + spacing.cellGap + column.effectWidth;
        for (const Group &group : column.groups)
            width = qMax(width, fonts.headingAdvance(headingOf(group)));
        return width;
    }

    int height(const Column &column) const
    {
        int height = 0;
        for (const Group &group : column.groups) {
            height += headingHeight();
            for (int row = group.first; row < group.first + group.count; ++row)
                height += rowHeight(column, row);
        }
        return height;
    }

    QSize contentSize(const QVector<Column> &columns) const
    {
        QSize size(-spacing.columnGap, 0);
        for (const Column &column : columns) {
            size.rwidth() += width(column) + spacing.columnGap;
            size.setHeight(qMax(size.height(), height(column)));
        }
        return size;
    }

    int headingHeight() const { return fonts.headingLineHeight + spacing.rowGap; }

    int rowHeight(const Column &column, int row) const
    {
        const int lines = qMax(linesAt(inputSteps[row], column.inputWidth),
                               linesAt(effectSteps[row], column.effectWidth));
        return lines * fonts.lineHeight + spacing.rowGap;
    }

    // Every cell on one line.
    Column unwrapped(const QVector<Group> &groups) const
    {
        Column column{groups};
        forEachRow(groups, [&](int row) {
            column.inputWidth = qMax(column.inputWidth, inputSteps[row].first().first);
            column.effectWidth = qMax(column.effectWidth, effectSteps[row].first().first);
        });
        return column;
    }

    // The narrowest column no taller than `maxHeight`: for each input width
    // at which an input's wrap changes, the narrowest effect width that
    // still fits the height.
    std::optional<Column> narrowest(const QVector<Group> &groups, int maxHeight) const
    {
        const Column whole = unwrapped(groups);
        int widestInputWord = 0;
        int widestEffectWord = 0;
        forEachRow(groups, [&](int row) {
            widestInputWord = qMax(widestInputWord, inputSteps[row].last().first);
            widestEffectWord = qMax(widestEffectWord, effectSteps[row].last().first);
        });
        std::optional<Column> best;
        forEachRow(groups, [&](int row) {
            for (const QPair<int, int> &step : inputSteps[row]) {
                if (step.first < widestInputWord)
                    continue;
                Column column{groups, step.first, whole.effectWidth};
                if (height(column) > maxHeight)
                    continue;
                // A narrower cell never has fewer lines, so halve the range.
                int tooNarrow = widestEffectWord - 1;
                while (column.effectWidth - tooNarrow > 1) {
                    const int middle = (tooNarrow + column.effectWidth) / 2;
                    if (height({groups, step.first, middle}) <= maxHeight)
                        column.effectWidth = middle;
                    else
                        tooNarrow = middle;
                }
                if (!best || width(column) < width(*best))
                    best = column;
            }
        });
        return best;
    }

private:
    template <typename Visit> static void forEachRow(const QVector<Group> &groups, Visit visit)
    {
        for (const Group &group : groups) {
            for (int row = group.first; row < group.first + group.count; ++row)
                visit(row);
        }
    }

    // Per row of rows().
    QVector<WrapSteps> inputSteps;
    QVector<WrapSteps> effectSteps;
};

// A panel of `size` centred in `free`, with nothing on it yet.
Layout emptyPanel(const Fonts &fonts, const QSize &size, const QRect &free)
{
    Layout layout;
    layout.font = fonts.text;
    layout.headingFont = fonts.heading;
    layout.panel = QRect(QPoint(), size);
    layout.panel.moveCenter(free.center());
    return layout;
}

void placeLines(Layout &layout, const QStringList &lines, QPoint topLeft, Role role, int row,
                int lineHeight)
{
    for (const QString &line : lines) {
        layout.texts.append({line, topLeft, role, row});
        topLeft.ry() += lineHeight;
    }
}

void placeColumn(Layout &layout, const ColumnMeasure &measure, const Column &column, QPoint topLeft)
{
    const Fonts &fonts = measure.fonts;
    const int effectX = topLeft.x() + column.inputWidth + measure.spacing.cellGap;
    for (const Group &group : column.groups) {
        layout.texts.append({headingOf(group), topLeft, Role::Heading, group.first});
        topLeft.ry() += measure.headingHeight();
        for (int row = group.first; row < group.first + group.count; ++row) {
            const int height = measure.rowHeight(column, row);
            if ((row - group.first) % 2 == 1) {
                layout.shadedRows.append(QRect(topLeft, QSize(measure.width(column), height))
                                             .adjusted(-shadeOverhang, 0, shadeOverhang, 0));
            }
            const Row &texts = ControlsHelp::rows()[row];
            placeLines(layout, wrapped(fonts, texts.input, column.inputWidth), topLeft, Role::Input,
                       row, fonts.lineHeight);
            placeLines(layout, wrapped(fonts, texts.effect, column.effectWidth),
                       QPoint(effectX, topLeft.y()), Role::Effect, row, fonts.lineHeight);
            topLeft.ry() += height;
        }
    }
}

// The columns on a panel centred in `free`, when they fit there.
std::optional<Layout> placed(const ColumnMeasure &measure, const QVector<Column> &columns,
                             const QRect &free)
{
    const int padding = measure.spacing.padding;
    const QSize panelSize = measure.contentSize(columns) + QSize(2 * padding, 2 * padding);
    if (panelSize.width() > free.width() || panelSize.height() > free.height())
        return std::nullopt;
    Layout layout = emptyPanel(measure.fonts, panelSize, free);
    QPoint topLeft = layout.panel.topLeft() + QPoint(padding, padding);
    for (const Column &column : columns) {
        placeColumn(layout, measure, column, topLeft);
        topLeft.rx() += measure.width(column) + measure.spacing.columnGap;
    }
    return layout;
}

// Every group in one column, each cell on one line, as in the README.
std::optional<Layout> asTable(const Fonts &fonts, const QRect &free)
{
    const ColumnMeasure measure(fonts, tableSpacing(fonts.text.pixelSize()));
    return placed(measure, {measure.unwrapped(deviceGroups())}, free);
}

// Two columns no taller than `maxHeight`, the second starting at the one of
// `starts` where the pair is narrowest; none when even that pair is wider
// than `maxWidth`.
std::optional<QVector<Column>>
narrowestPair(const ColumnMeasure &measure, const QVector<int> &starts, int maxWidth, int maxHeight)
{
    const int rowCount = ControlsHelp::rows().size();
    std::optional<QVector<Column>> best;
    int bestWidth = maxWidth;
    for (const int start : starts) {
        const auto left = measure.narrowest(groupsBetween(0, start), maxHeight);
        const auto right = measure.narrowest(groupsBetween(start, rowCount), maxHeight);
        if (!left || !right)
            continue;
        const QVector<Column> columns = {*left, *right};
        const int width = measure.contentSize(columns).width();
        if (width <= bestWidth) {
            best = columns;
            bestWidth = width;
        }
    }
    return best;
}

// The device groups in two columns with their cells wrapped, as short as
// the width allows: spare width goes to fewer wrapped lines. With
// `partGroups` a device's rows may go on in the second column.
std::optional<Layout> inColumns(const Fonts &fonts, const QRect &free, bool partGroups)
{
    const ColumnMeasure measure(fonts, columnsSpacing(fonts.text.pixelSize()));
    const QVector<int> starts = secondColumnStarts(partGroups);
    const int padding = measure.spacing.padding;
    const int maxWidth = free.width() - 2 * padding;
    int height = free.height() - 2 * padding;
    std::optional<QVector<Column>> best = narrowestPair(measure, starts, maxWidth, height);
    if (!best)
        return std::nullopt;
    // A taller pair is never wider, so halve the range of heights.
    int tooShort = -1;
    while (height - tooShort > 1) {
        const int middle = (tooShort + height) / 2;
        if (const auto columns = narrowestPair(measure, starts, maxWidth, middle)) {
            best = columns;
            height = middle;
        } else {
            tooShort = middle;
        }
    }
    return placed(measure, *best, free);
}

std::optional<Layout> asColumns(const Fonts &fonts, const QRect &free)
{
    return inColumns(fonts, free, false);
}

// Only where whole groups fit in no column pair: a device read across two
// columns is harder to take in at a glance.
std::optional<Layout> asPartedColumns(const Fonts &fonts, const QRect &free)
{
    return inColumns(fonts, free, true);
}

// The note's panel centred in `free`.
Layout noteIn(const Fonts &fonts, const QRect &free)
{
    const QString note = tooSmallNote();
    const QSize textSize(fonts.advance(note), fonts.lineHeight);
    Layout layout = emptyPanel(fonts, textSize + QSize(2 * notePadding, 2 * notePadding), free);
    layout.texts.append(
        {note, layout.panel.topLeft() + QPoint(notePadding, notePadding), Role::Note, -1});
    return layout;
}

// At the largest size that fits; where none does, at the legible size,
// cut by the window as little as it can be.
Layout asNote(const QRect &area, const QVector<QRect> &frees)
{
    for (int pixelSize = ControlsHelp::normalPixelSize; pixelSize >= ControlsHelp::legiblePixelSize;
         --pixelSize) {
        const Fonts fonts(pixelSize);
        for (const QRect &free : frees) {
            const Layout layout = noteIn(fonts, free);
            if (free.contains(layout.panel))
                return layout;
        }
    }
    return noteIn(Fonts(ControlsHelp::legiblePixelSize), frees.value(0, area));
}

// The strips of `side` above, below, left and right of `box`.
QVector<QRect> stripsAround(const QRect &side, const QRect &box)
{
    return {QRect(side.left(), side.top(), side.width(), box.top() - side.top()),
            QRect(side.left(), box.bottom() + 1, side.width(), side.bottom() - box.bottom()),
            QRect(side.left(), side.top(), box.left() - side.left(), side.height()),
            QRect(box.right() + 1, side.top(), side.right() - box.right(), side.height())};
}

// The parts of `area` around every box of `keepClear`, largest first, each
// inside the panel's margin: each box in turn parts what is left of the
// area into the strips around it.
QVector<QRect> freeAreas(const QRect &area, const QVector<QRect> &keepClear)
{
    QVector<QRect> sides = {area};
    for (const QRect &box : keepClear) {
        QVector<QRect> around;
        for (const QRect &side : qAsConst(sides)) {
            const QVector<QRect> parts =
                box.intersects(side) ? stripsAround(side, box) : QVector<QRect>{side};
            for (const QRect &part : parts) {
                if (part.isValid())
                    around.append(part);
            }
        }
        sides = around;
    }
    QVector<QRect> frees;
    for (const QRect &side : sides) {
        const QRect free = side.adjusted(panelMargin, panelMargin, -panelMargin, -panelMargin);
        if (free.isValid())
            frees.append(free);
    }
    std::stable_sort(frees.begin(), frees.end(), [](const QRect &a, const QRect &b) {
        return a.width() * a.height() > b.width() * b.height();
    });
    return frees;
}

QColor colour(Role role)
{
    switch (role) {
    case Role::Heading:
        return QColor(255, 166, 0);
    case Role::Effect:
        return QColor(220, 220, 220);
    case Role::Input:
    case Role::Note:
        break;
    }
    return Qt::white;
}

// A help word and, where it alone could mean more than one thing, what it
// means here.
struct HelpText
{
    HelpText(const char *text, const char *comment = nullptr) : text(text), comment(comment) {}
    const char *text;
    const char *comment;
};

struct RowSource
{
    const char *device;
    HelpText input;
    HelpText effect;
};

QString translatedHelp(const HelpText &source)
{
    return QCoreApplication::translate("ControlsHelp", source.text, source.comment);
}

QVector<Row> translated(std::initializer_list<RowSource> sources)
{
    QVector<Row> rows;
    for (const RowSource &source : sources)
        rows.append({QCoreApplication::translate("ControlsHelp", source.device),
                     translatedHelp(source.input), translatedHelp(source.effect),
                     QString::fromLatin1(source.device)});
    return rows;
}

} // namespace

const QVector<ControlsHelp::Row> &ControlsHelp::rows()
{
    // Read once, after the catalogue of the session's language is installed.
    static const QVector<Row> table = translated({
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "middle-button drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "orbit about the origin")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "right-button drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "pan: the scene follows the mouse")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "wheel", "the mouse wheel"),
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom; finer wheels in proportion")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "left click",
                            "the left mouse button pressed and released"),
         QT_TRANSLATE_NOOP("ControlsHelp", "select an object")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touchpad, one-button mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Ctrl + left drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "orbit, as a middle drag")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touchpad, one-button mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Shift + left drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "pan, as a right drag")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touchpad"),
         QT_TRANSLATE_NOOP("ControlsHelp", "two-finger scroll"),
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom, as the wheel")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touchpad"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "pinch", "two fingers moving together or apart"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "zoom", "move the view closer or farther")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Left, Right"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "turn", "turn the view about the vertical axis")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Up, Down"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "tilt", "tilt the view up or down")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Shift + arrows"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "pan", "move the view sideways, as a camera pans")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "+, =, Page Up"),
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom in one notch")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "-, Page Down"),
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom out one notch")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Tab, Shift + Tab"),
         QT_TRANSLATE_NOOP("ControlsHelp", "select the next, the previous object")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "Home"),
         QT_TRANSLATE_NOOP("ControlsHelp", "back to the start view")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "1 to 6"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "the frame, or one of its passes",
                            "show the finished frame or one rendering pass")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "O"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "outline: stencil shell or screen-space",
                            "switch between the two ways of drawing the outline")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "[, ]"),
         QT_TRANSLATE_NOOP("ControlsHelp", "screen-space outline narrower, wider")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "S"),
         QT_TRANSLATE_NOOP("ControlsHelp", "both outlines, split through the object")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Ctrl + O"),
         QT_TRANSLATE_NOOP("ControlsHelp", "open a model, or drop its file")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "Esc"),
         QT_TRANSLATE_NOOP("ControlsHelp", "cancel opening a model")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "B"),
         QT_TRANSLATE_NOOP("ControlsHelp", "back to the house and the tree")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "F2"),
         QT_TRANSLATE_NOOP("ControlsHelp", "write the selected object's label")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "F1, ?"),
         QT_TRANSLATE_NOOP("ControlsHelp", "show or hide this help")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Ctrl + Q"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "quit", "close the viewer")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touch screen"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "tap", "a short touch"),
         QT_TRANSLATE_NOOP("ControlsHelp", "select, as a left click")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touch screen"),
         QT_TRANSLATE_NOOP("ControlsHelp", "one-finger drag"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "orbit", "turn the view about the scene's centre")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touch screen"),
         QT_TRANSLATE_NOOP("ControlsHelp", "two-finger drag"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "pan", "move the view sideways, as a camera pans")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touch screen"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "pinch", "two fingers moving together or apart"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "zoom", "move the view closer or farther")},
    });
    return table;
}

QString ControlsHelp::continuedHeading(const QString &device)
{
    //: The heading over a device's rows where they go on in the next column.
    return QCoreApplication::translate("ControlsHelp", "%1 (continued)").arg(device);
}

ControlsHelp::Layout ControlsHelp::layout(const QRect &area, const QVector<QRect> &keepClear)
{
    const QVector<QRect> frees = freeAreas(area, keepClear);
    // Smaller text first, and only then the columns, whose wrapped cells read
    // less easily than the table.
    std::vector<Fonts> sizes;
    for (int pixelSize = normalPixelSize; pixelSize >= legiblePixelSize; --pixelSize)
        sizes.emplace_back(pixelSize);
    for (const auto arrange : {asTable, asColumns, asPartedColumns}) {
        for (const Fonts &fonts : sizes) {
            for (const QRect &free : frees) {
                if (const std::optional<Layout> fitted = arrange(fonts, free))
                    return *fitted;
            }
        }
    }
    return asNote(area, frees);
}

void ControlsHelp::paint(QPainter &painter, const QRect &area, const QVector<QRect> &keepClear)
{
    if (!placed || area != placedArea || keepClear != placedClear) {
        placed = layout(area, keepClear);
        placedArea = area;
        placedClear = keepClear;
    }
    const Layout &shown = *placed;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(shown.panel, panelRadius, panelRadius);
    for (const QRect &row : shown.shadedRows)
        painter.fillRect(row, QColor(255, 255, 255, 24));
    for (const Text &text : shown.texts) {
        const QFont &font = text.role == Role::Heading ? shown.headingFont : shown.font;
        painter.setFont(font);
        painter.setPen(colour(text.role));
        painter.drawText(text.topLeft + QPoint(0, QFontMetrics(font).ascent()), text.text);
    }
    painter.restore();
}

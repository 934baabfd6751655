#include "app/ControlsHelp.h"

#include "text/LineBreaks.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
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

// One of Qt's default fonts at one pixel size, and how lines of text set in
// it measure and wrap.
struct Face
{
    Face(int pixelSize, bool bold)
        : font(defaultFont(pixelSize, bold)), lineHeight(QFontMetrics(font).height()),
          key(font.key())
    {
    }

    int advance(const QString &line) const { return rememberedAdvance(font, key, line); }
    // How `text` wraps at every width, remembered for this layout.
    const WrapSteps &steps(const QString &text) const;

    QFont font;
    int lineHeight;

private:
    QString key;
    mutable QHash<QString, WrapSteps> wraps;
};

// The cells' and the headings' faces at one pixel size.
struct Fonts
{
    explicit Fonts(int pixelSize) : text(pixelSize, false), heading(pixelSize, true) {}

    Face text;
    Face heading;
};

// The rows of one device under its heading; or, where a device's rows go on
// in the next column, the part of them in one column.
struct Group
{
    int first;
    int count;
};

// Where a device's rows part between columns, each part keeps this many
// rows at least: a lone row under a repeated heading reads as a device of
// its own.
constexpr int minRowsParted = 2;

// The rows being laid out, by device.
class Table
{
public:
    explicit Table(const QVector<Row> &rows) : rows(rows)
    {
        for (int row = 0; row < rows.size(); ++row) {
            if (startsDevice(row))
                groups.append({row, 0});
            ++groups.last().count;
        }
    }

    bool startsDevice(int row) const
    {
        return row == 0 || deviceOf(rows[row]) != deviceOf(rows[row - 1]);
    }

    // Rows group by the device's English name where they have it, so that
    // two devices a catalogue names alike stay apart.
    static const QString &deviceOf(const Row &row)
    {
        return row.deviceKey.isEmpty() ? row.device : row.deviceKey;
    }

    // A device's rows carried on from the column before repeat its heading,
    // so that no row reads as the device above it.
    QString headingOf(const Group &group) const
    {
        const QString &device = rows[group.first].device;
        return startsDevice(group.first) ? device : ControlsHelp::continuedHeading(device);
    }

    // The device groups' rows from `first` up to `end`, a group cut where
    // the range cuts it.
    QVector<Group> groupsBetween(int first, int end) const
    {
        QVector<Group> parts;
        for (const Group &group : groups) {
            const int from = qMax(first, group.first);
            const int to = qMin(end, group.first + group.count);
            if (from < to)
                parts.append({from, to - from});
        }
        return parts;
    }

    // The rows a column after the first may start at, in order: each
    // group's first row, and with `partGroups` also a row inside a group
    // where the part above and the rest of the group keep `minRowsParted`
    // rows.
    QVector<int> columnStarts(bool partGroups) const
    {
        QVector<int> starts;
        for (const Group &group : groups) {
            if (group.first > 0)
                starts.append(group.first);
            if (!partGroups)
                continue;
            for (int above = minRowsParted; above <= group.count - minRowsParted; ++above)
                starts.append(group.first + above);
        }
        return starts;
    }

    const QVector<Row> &rows;
    QVector<Group> groups;
};

// A cell's text in lines no wider than `width`, in the layout's face.
QStringList wrapped(const Face &face, const QString &text, int width)
{
    return LineBreaks::wrapped(text, width,
                               [&face](const QString &line) { return face.advance(line); });
}

int widestLine(const Face &face, const QStringList &lines)
{
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, face.advance(LineBreaks::withoutTrailingSpaces(line)));
    return widest;
}

WrapSteps wrapSteps(const Face &face, const QString &text)
{
    const int widestPiece = widestLine(face, LineBreaks::pieces(text));
    WrapSteps steps;
    int width = face.advance(text);
    for (;;) {
        const QStringList lines = wrapped(face, text, width);
        const int widest = widestLine(face, lines);
        steps.append({widest, int(lines.size())});
        if (widest <= widestPiece)
            return steps;
        width = widest - 1;
    }
}

const WrapSteps &Face::steps(const QString &text) const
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

// The groups of one column, the width of their cells, and the width of each
// group's input cells, the effect cells taking the rest: the short keys of
// one device leave their effects more room than another's long drags.
struct Column
{
    QVector<Group> groups;
    int cellsWidth = 0;
    // Per group.
    QVector<int> inputWidths;
};

// The sizes of columns at one font and spacing.
class ColumnMeasure
{
public:
    // With `wrapHeadings` a heading wider than the cells below it wraps to
    // their width, where else it widens its column.
    ColumnMeasure(const Table &table, const Fonts &fonts, const Spacing &spacing, bool wrapHeadings)
        : table(table), fonts(fonts), spacing(spacing), wrapHeadings(wrapHeadings)
    {
        for (const Row &row : table.rows) {
            inputSteps.append(fonts.text.steps(row.input));
            effectSteps.append(fonts.text.steps(row.effect));
        }
    }

    const Table &table;
    const Fonts &fonts;
    const Spacing spacing;
    const bool wrapHeadings;

    int width(const Column &column) const
    {
        return qMax(column.cellsWidth, narrowestHeadings(column.groups));
    }

    int height(const Column &column) const
    {
        int height = 0;
        for (int i = 0; i < column.groups.size(); ++i) {
            height += headingHeight(column, column.groups[i]);
            height += cellsHeight(column.groups[i], column.inputWidths[i],
                                  effectWidth(column, column.inputWidths[i]));
        }
        return height;
    }

    int effectWidth(const Column &column, int inputWidth) const
    {
        return column.cellsWidth - spacing.cellGap - inputWidth;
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

    int headingHeight(const Column &column, const Group &group) const
    {
        const int lines = linesAt(headingSteps(group), width(column));
        return lines * fonts.heading.lineHeight + spacing.rowGap;
    }

    // The heading's lines in the column.
    QStringList headingLines(const Column &column, const Group &group) const
    {
        return wrapped(fonts.heading, table.headingOf(group), width(column));
    }

    int rowHeight(int row, int inputWidth, int effectWidth) const
    {
        const int lines =
            qMax(linesAt(inputSteps[row], inputWidth), linesAt(effectSteps[row], effectWidth));
        return lines * fonts.text.lineHeight + spacing.rowGap;
    }

    // Every cell on one line, the inputs of every group as wide, as in the
    // README.
    Column unwrapped(const QVector<Group> &groups) const
    {
        int inputWidth = 0;
        int effectWidth = 0;
        for (const Group &group : groups) {
            forEachRow(group, [&](int row) {
                inputWidth = qMax(inputWidth, inputSteps[row].first().first);
                effectWidth = qMax(effectWidth, effectSteps[row].first().first);
            });
        }
        return {groups, inputWidth + spacing.cellGap + effectWidth,
                QVector<int>(groups.size(), inputWidth)};
    }

    // The narrowest column no taller than `maxHeight`. Each group parts its
    // cells where it is shortest, and a wider column is never taller, so
    // the width is halved down from the column with no cell wrapped.
    std::optional<Column> narrowest(const QVector<Group> &groups, int maxHeight) const
    {
        Column fitted = unwrapped(groups);
        if (height(fitted) > maxHeight)
            return std::nullopt;
        int tooNarrow = narrowestHeadings(groups) - 1;
        for (const Group &group : groups)
            tooNarrow = qMax(tooNarrow, narrowestCells(group) - 1);
        while (fitted.cellsWidth - tooNarrow > 1) {
            const int middle = (tooNarrow + fitted.cellsWidth) / 2;
            const Column column = shortestAt(groups, middle);
            if (height(column) <= maxHeight)
                fitted = column;
            else
                tooNarrow = middle;
        }
        return fitted;
    }

private:
    // Each group's cells parted where they are shortest in `cellsWidth`,
    // which leaves every input and effect its widest piece.
    Column shortestAt(const QVector<Group> &groups, int cellsWidth) const
    {
        Column column{groups, cellsWidth, {}};
        for (const Group &group : groups) {
            const int narrowestInput = widestPiece(inputSteps, group);
            const int widestInput = cellsWidth - spacing.cellGap - widestPiece(effectSteps, group);
            int best = narrowestInput;
            int bestHeight = cellsHeight(group, best, effectWidth(column, best));
            forEachRow(group, [&](int row) {
                for (const QPair<int, int> &step : inputSteps[row]) {
                    if (step.first < narrowestInput || step.first > widestInput)
                        continue;
                    const int height =
                        cellsHeight(group, step.first, effectWidth(column, step.first));
                    if (height < bestHeight) {
                        best = step.first;
                        bestHeight = height;
                    }
                }
            });
            column.inputWidths.append(best);
        }
        return column;
    }

    int cellsHeight(const Group &group, int inputWidth, int effectWidth) const
    {
        int height = 0;
        forEachRow(group, [&](int row) { height += rowHeight(row, inputWidth, effectWidth); });
        return height;
    }

    // The widest piece no line of the group's inputs or effects can break.
    int widestPiece(const QVector<WrapSteps> &steps, const Group &group) const
    {
        int widest = 0;
        forEachRow(group, [&](int row) { widest = qMax(widest, steps[row].last().first); });
        return widest;
    }

    int narrowestCells(const Group &group) const
    {
        return widestPiece(inputSteps, group) + spacing.cellGap + widestPiece(effectSteps, group);
    }

    // The width the headings need: their widest piece where they wrap, else
    // their whole text.
    int narrowestHeadings(const QVector<Group> &groups) const
    {
        int width = 0;
        for (const Group &group : groups) {
            const WrapSteps &heading = headingSteps(group);
            width = qMax(width, wrapHeadings ? heading.last().first : heading.first().first);
        }
        return width;
    }

    const WrapSteps &headingSteps(const Group &group) const
    {
        return fonts.heading.steps(table.headingOf(group));
    }

    template <typename Visit> static void forEachRow(const Group &group, Visit visit)
    {
        for (int row = group.first; row < group.first + group.count; ++row)
            visit(row);
    }

    // Per row of the table.
    QVector<WrapSteps> inputSteps;
    QVector<WrapSteps> effectSteps;
};

// A panel of `size` centred in `free`, with nothing on it yet.
Layout emptyPanel(const Fonts &fonts, const QSize &size, const QRect &free)
{
    Layout layout;
    layout.font = fonts.text.font;
    layout.headingFont = fonts.heading.font;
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
    const Face &face = measure.fonts.text;
    for (int i = 0; i < column.groups.size(); ++i) {
        const Group &group = column.groups[i];
        const int inputWidth = column.inputWidths[i];
        const int effectWidth = measure.effectWidth(column, inputWidth);
        const int effectX = topLeft.x() + inputWidth + measure.spacing.cellGap;
        placeLines(layout, measure.headingLines(column, group), topLeft, Role::Heading, group.first,
                   measure.fonts.heading.lineHeight);
        topLeft.ry() += measure.headingHeight(column, group);
        for (int row = group.first; row < group.first + group.count; ++row) {
            const int height = measure.rowHeight(row, inputWidth, effectWidth);
            if ((row - group.first) % 2 == 1) {
                layout.shadedRows.append(QRect(topLeft, QSize(measure.width(column), height))
                                             .adjusted(-shadeOverhang, 0, shadeOverhang, 0));
            }
            const Row &texts = measure.table.rows[row];
            placeLines(layout, wrapped(face, texts.input, inputWidth), topLeft, Role::Input, row,
                       face.lineHeight);
            placeLines(layout, wrapped(face, texts.effect, effectWidth),
                       QPoint(effectX, topLeft.y()), Role::Effect, row, face.lineHeight);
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
std::optional<Layout> asTable(const Table &table, const Fonts &fonts, const QRect &free)
{
    const ColumnMeasure measure(table, fonts, tableSpacing(fonts.text.font.pixelSize()), false);
    return placed(measure, {measure.unwrapped(table.groups)}, free);
}

// Columns side by side, the first of each part of a table, and their width.
struct ColumnRun
{
    int width;
    QVector<Column> columns;
};

// `count` columns no taller than `maxHeight`, each after the first starting
// at one of `starts`, as narrow as they can be; none when even they are
// wider than `maxWidth`. Column widths add up, so the narrowest run of
// columns up to a row extends the narrowest run with one column fewer.
std::optional<QVector<Column>> narrowestColumns(const ColumnMeasure &measure,
                                                const QVector<int> &starts, int count, int maxWidth,
                                                int maxHeight)
{
    const QVector<int> bounds =
        QVector<int>{0} + starts + QVector<int>{int(measure.table.rows.size())};
    const int last = bounds.size() - 1;
    QHash<QPair<int, int>, std::optional<Column>> known;
    const auto between = [&](int from, int to) -> const std::optional<Column> & {
        auto column = known.constFind({from, to});
        if (column == known.constEnd()) {
            column = known.insert(
                {from, to}, measure.narrowest(measure.table.groupsBetween(bounds[from], bounds[to]),
                                              maxHeight));
        }
        return *column;
    };
    // By the bound they end at, the narrowest runs of so many columns.
    QVector<std::optional<ColumnRun>> runs(bounds.size());
    for (int to = 1; to <= last; ++to) {
        if (const std::optional<Column> &column = between(0, to))
            runs[to] = ColumnRun{measure.width(*column), {*column}};
    }
    for (int columns = 2; columns <= count; ++columns) {
        QVector<std::optional<ColumnRun>> longer(bounds.size());
        for (int to = columns == count ? last : columns; to <= last; ++to) {
            for (int from = columns - 1; from < to; ++from) {
                if (!runs[from])
                    continue;
                const std::optional<Column> &column = between(from, to);
                if (!column)
                    continue;
                const int width =
                    runs[from]->width + measure.spacing.columnGap + measure.width(*column);
                if (width <= maxWidth && (!longer[to] || width < longer[to]->width))
                    longer[to] = ColumnRun{width, runs[from]->columns + QVector<Column>{*column}};
            }
        }
        runs = longer;
    }
    if (!runs[last] || runs[last]->width > maxWidth)
        return std::nullopt;
    return runs[last]->columns;
}

// How the rows part into columns: how many, whether a device's rows may go
// on in the next, and whether a heading may wrap.
struct Arrangement
{
    int columns;
    bool partGroups;
    bool wrapHeadings;
};

// The device groups in columns with their cells wrapped, as short as the
// width allows: spare width goes to fewer wrapped lines.
std::optional<Layout> inColumns(const Table &table, const Fonts &fonts, const QRect &free,
                                const Arrangement &arrangement)
{
    const ColumnMeasure measure(table, fonts, columnsSpacing(fonts.text.font.pixelSize()),
                                arrangement.wrapHeadings);
    const QVector<int> starts = table.columnStarts(arrangement.partGroups);
    const int padding = measure.spacing.padding;
    const int maxWidth = free.width() - 2 * padding;
    const auto narrowestAt = [&](int maxHeight) {
        return narrowestColumns(measure, starts, arrangement.columns, maxWidth, maxHeight);
    };
    int height = free.height() - 2 * padding;
    std::optional<QVector<Column>> best = narrowestAt(height);
    if (!best)
        return std::nullopt;
    // Taller columns are never wider, so halve the range of heights.
    int tooShort = -1;
    while (height - tooShort > 1) {
        const int middle = (tooShort + height) / 2;
        if (const auto columns = narrowestAt(middle)) {
            best = columns;
            height = middle;
        } else {
            tooShort = middle;
        }
    }
    return placed(measure, *best, free);
}

// In the order they are tried, each at every size before the next: more
// columns, and a device's rows read across them, are harder to take in at
// a glance.
constexpr Arrangement columnArrangements[] = {
    {2, false, false}, {2, true, false}, {3, false, true}, {3, true, true}};

// The note's panel centred in `free`.
Layout noteIn(const Fonts &fonts, const QRect &free)
{
    const QString note = tooSmallNote();
    const QSize textSize(fonts.text.advance(note), fonts.text.lineHeight);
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

// The table of the rows at the largest size and fewest columns that fit
// one of `frees`.
std::optional<Layout> fittedTable(const Table &table, const QVector<QRect> &frees)
{
    std::vector<Fonts> sizes;
    for (int pixelSize = ControlsHelp::normalPixelSize; pixelSize >= ControlsHelp::legiblePixelSize;
         --pixelSize)
        sizes.emplace_back(pixelSize);
    // Smaller text first, and only then the columns, whose wrapped cells read
    // less easily than the table.
    for (const Fonts &fonts : sizes) {
        for (const QRect &free : frees) {
            if (std::optional<Layout> fitted = asTable(table, fonts, free))
                return fitted;
        }
    }
    for (const Arrangement &arrangement : columnArrangements) {
        for (const Fonts &fonts : sizes) {
            for (const QRect &free : frees) {
                if (std::optional<Layout> fitted = inColumns(table, fonts, free, arrangement))
                    return fitted;
            }
        }
    }
    return std::nullopt;
}

// The layout read right to left: every line and shaded row mirrored in the
// panel, so that the columns run from the right, each input stands right of
// its effect and each line ends at its cell's right edge.
void mirror(Layout &layout)
{
    const QRect &panel = layout.panel;
    const auto mirrored = [&panel](int left, int width) {
        return panel.left() + panel.right() + 1 - left - width;
    };
    for (Text &text : layout.texts) {
        const QFont &font = text.role == Role::Heading ? layout.headingFont : layout.font;
        const int width = rememberedAdvance(font, font.key(), text.text);
        text.topLeft.setX(mirrored(text.topLeft.x(), width));
    }
    for (QRect &row : layout.shadedRows)
        row.moveLeft(mirrored(row.left(), row.width()));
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
    // None where the effect is a few words already.
    HelpText shortEffect = {nullptr};
};

QString translatedHelp(const HelpText &source)
{
    return QCoreApplication::translate("ControlsHelp", source.text, source.comment);
}

QVector<Row> translated(std::initializer_list<RowSource> sources)
{
    QVector<Row> rows;
    for (const RowSource &source : sources) {
        const QString effect = translatedHelp(source.effect);
        rows.append({QCoreApplication::translate("ControlsHelp", source.device),
                     translatedHelp(source.input), effect,
                     source.shortEffect.text ? translatedHelp(source.shortEffect) : effect,
                     QString::fromLatin1(source.device)});
    }
    return rows;
}

// The rows as the smallest windows show them: every wrapped line of a long
// effect costs a line of the few a small window has.
QVector<Row> withShortEffects(QVector<Row> rows)
{
    for (Row &row : rows)
        row.effect = row.shortEffect;
    return rows;
}

} // namespace

QVector<ControlsHelp::Row> ControlsHelp::rows()
{
    return translated({
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "middle-button drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "orbit about the origin"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "orbit", "turn the view about the scene's centre")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "right-button drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "pan: the scene follows the mouse"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "pan", "move the view sideways, as a camera pans")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "wheel", "the mouse wheel"),
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom; finer wheels in proportion"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "zoom", "move the view closer or farther")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Mouse"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "left click",
                            "the left mouse button pressed and released"),
         QT_TRANSLATE_NOOP("ControlsHelp", "select an object"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "select", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touchpad, one-button mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Ctrl + left drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "orbit, as a middle drag"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "orbit", "turn the view about the scene's centre")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touchpad, one-button mouse"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Shift + left drag"),
         QT_TRANSLATE_NOOP("ControlsHelp", "pan, as a right drag"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "pan", "move the view sideways, as a camera pans")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touchpad"),
         QT_TRANSLATE_NOOP("ControlsHelp", "two-finger scroll"),
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom, as the wheel"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "zoom", "move the view closer or farther")},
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
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom in one notch"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "zoom in", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "-, Page Down"),
         QT_TRANSLATE_NOOP("ControlsHelp", "zoom out one notch"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "zoom out", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Tab, Shift + Tab"),
         QT_TRANSLATE_NOOP("ControlsHelp", "select the next, the previous object"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "next, previous object", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "Home"),
         QT_TRANSLATE_NOOP("ControlsHelp", "back to the start view"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "start view", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "1 to 6"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "the frame, or one of its passes",
                            "show the finished frame or one rendering pass"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "frame or a pass", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "O"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "outline: stencil shell or screen-space",
                            "switch between the two ways of drawing the outline"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "outline method", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "[, ]"),
         QT_TRANSLATE_NOOP("ControlsHelp", "screen-space outline narrower, wider"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "outline narrower, wider", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "S"),
         QT_TRANSLATE_NOOP("ControlsHelp", "both outlines, split through the object"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "split outlines", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Ctrl + O"),
         QT_TRANSLATE_NOOP("ControlsHelp", "open a model, or drop its file"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "open a model", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "Esc"),
         QT_TRANSLATE_NOOP("ControlsHelp", "cancel opening a model"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "cancel opening", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "B"),
         QT_TRANSLATE_NOOP("ControlsHelp", "back to the house and the tree"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "back to the scene", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "F2"),
         QT_TRANSLATE_NOOP("ControlsHelp", "write the selected object's label"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "write a label", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"), QT_TRANSLATE_NOOP("ControlsHelp", "F1, ?"),
         QT_TRANSLATE_NOOP("ControlsHelp", "show or hide this help"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "this help", "short effect")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Keyboard"),
         QT_TRANSLATE_NOOP("ControlsHelp", "Ctrl + Q"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "quit", "close the viewer")},
        {QT_TRANSLATE_NOOP("ControlsHelp", "Touch screen"),
         QT_TRANSLATE_NOOP3("ControlsHelp", "tap", "a short touch"),
         QT_TRANSLATE_NOOP("ControlsHelp", "select, as a left click"),
         //: A few words of the effect, for a small window.
         QT_TRANSLATE_NOOP3("ControlsHelp", "select", "short effect")},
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
}

QString ControlsHelp::continuedHeading(const QString &device)
{
    //: The heading over a device's rows where they go on in the next column.
    return QCoreApplication::translate("ControlsHelp", "%1 (continued)").arg(device);
}

ControlsHelp::Layout ControlsHelp::layout(const QRect &area, const QVector<QRect> &keepClear)
{
    return layout(area, keepClear, rows(), QGuiApplication::layoutDirection());
}

ControlsHelp::Layout ControlsHelp::layout(const QRect &area, const QVector<QRect> &keepClear,
                                          const QVector<Row> &rows, Qt::LayoutDirection direction)
{
    const QVector<QRect> frees = freeAreas(area, keepClear);
    std::optional<Layout> table = fittedTable(Table(rows), frees);
    if (!table) {
        const QVector<Row> shortRows = withShortEffects(rows);
        table = fittedTable(Table(shortRows), frees);
        if (!table)
            return asNote(area, frees);
        table->shortEffects = true;
    }
    if (direction == Qt::RightToLeft)
        mirror(*table);
    return *table;
}

void ControlsHelp::paint(QPainter &painter, const QRect &area, const QVector<QRect> &keepClear)
{
    const Qt::LayoutDirection direction = painter.layoutDirection();
    // A change of language since the last frame lays the table out anew.
    QVector<Row> shownRows = rows();
    if (!placed || shownRows != placedRows || area != placedArea || keepClear != placedClear ||
        direction != placedDirection) {
        placed = layout(area, keepClear, shownRows, direction);
        placedRows = std::move(shownRows);
        placedArea = area;
        placedClear = keepClear;
        placedDirection = direction;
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

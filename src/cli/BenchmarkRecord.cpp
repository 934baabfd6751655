/*
 * Collects the CPU, GPU and per-pass times of each frame and turns them into an aligned text
 * table, a JSON document or CSV text. Frames come in through add, while the setup and the measured
 * seconds are set separately. Nothing is computed until a figure is asked for, and then it is
 * worked out afresh from the stored frames. The summaries gather one column of numbers and hand it
 * to summarize, which sorts it and takes the percentiles. Both writers share the run's description
 * and the last check that the device took the text.
 */
#include "cli/BenchmarkRecord.h"

#include "model/PluralText.h"

#include <QCoreApplication>

#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace {

using Pass = BenchmarkRecord::Pass;
using Summary = BenchmarkRecord::Summary;

// The order must follow the passes' integer values: csvHeader names its columns from this list,
// while csvLine walks passMilliseconds by index. If passCount grew without an entry here, the
// array would still compile, its last elements being the pass of value 0.
constexpr std::array<Pass, BenchmarkRecord::passCount> allPasses = {Pass::Objects, Pass::Labels,
                                                                    Pass::Outline, Pass::Pick};
constexpr int tableDecimals = 3;
constexpr char columnGap[] = "  ";

// The value at percent/100 * (n - 1) of `sorted`, between the closest ranks.
// The position is split in integers, so that a whole rank is hit exactly.
double percentile(const std::vector<double> &sorted, int percent)
{
    // `sorted` must not be empty, or size() - 1 wraps round to a huge number; summarize sees to
    // that. For 4 values and 50 percent, scaled is 150: lower is 1 and the fraction 0.5, halfway
    // between the second and third values. For 21 values and 95 percent it is 1900, exactly index
    // 19.
    const std::size_t scaled = std::size_t(percent) * (sorted.size() - 1);
    const std::size_t lower = scaled / 100;
    // Keeps a single value in range: lower is 0 there, and lower + 1 would point past the end.
    const std::size_t upper = std::min(lower + 1, sorted.size() - 1);
    const double fraction = double(scaled % 100) / 100;
    return sorted[lower] + fraction * (sorted[upper] - sorted[lower]);
}

// The shortest text that reads back as the same double; QString::number
// ignores the user's locale, so the decimal point is always '.'.
QString exactNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString tableNumber(double value)
{
    return QString::number(value, 'f', tableDecimals);
}

struct TableRow
{
    QString label;
    QStringList cells;
};

// The cells must stay in the order of the header row in tableRows, since nothing but their
// position ties a number to its column.
TableRow tableRow(const QString &label, const Summary &summary)
{
    return {label,
            {tableNumber(summary.minimum), tableNumber(summary.median),
             tableNumber(summary.percentile95), tableNumber(summary.percentile99),
             tableNumber(summary.maximum)}};
}

// The header first; a pass that never ran has no row.
std::vector<TableRow> tableRows(const BenchmarkRecord &record)
{
    // The two frame rows are there even for a run without frames, showing zeros; only pass rows
    // can be left out.
    std::vector<TableRow> rows = {
        {QStringLiteral("(ms)"), {"min", "median", "p95", "p99", "max"}},
        tableRow(QCoreApplication::translate("BenchmarkRecord", "CPU frame"), record.cpuSummary()),
        tableRow(QCoreApplication::translate("BenchmarkRecord", "GPU frame"), record.gpuSummary()),
    };
    for (const Pass pass : allPasses) {
        const Summary summary = record.passSummary(pass);
        if (summary.count == 0)
            continue;
        QString label = "GPU " + BenchmarkRecord::passName(pass);
        // A pass that ran on 2 of 3 frames is labelled with "(2 frames)", since its percentiles
        // cover those frames alone and do not compare directly with the rows above.
        if (summary.count < record.frameCount())
            label += " (" + BenchmarkRecord::framesText(summary.count) + ")";
        rows.push_back(tableRow(label, summary));
    }
    return rows;
}

// Labels to the left, numbers to the right of columns as wide as their widest cell.
QStringList alignedLines(const std::vector<TableRow> &rows)
{
    // One width serves all the number columns, so it takes a pass over every row before the first
    // line can be built. The header takes part too: "median" makes each cell at least 6 characters
    // wide, and 1.250 gets one space before it.
    int labelWidth = 0;
    int cellWidth = 0;
    for (const TableRow &row : rows) {
        labelWidth = std::max(labelWidth, int(row.label.size()));
        for (const QString &cell : row.cells)
            cellWidth = std::max(cellWidth, int(cell.size()));
    }
    QStringList lines;
    for (const TableRow &row : rows) {
        QString line = row.label.leftJustified(labelWidth);
        for (const QString &cell : row.cells)
            line += columnGap + cell.rightJustified(cellWidth);
        lines << line;
    }
    return lines;
}

// Renderers that draw every pass of a tile before the next tile, so that a
// timer query round one pass measures little of it.
const QStringList softwareRasterizers = {QStringLiteral("llvmpipe"), QStringLiteral("softpipe"),
                                         QStringLiteral("SwiftShader")};

// Gives the name as spelled in the list, whatever the case in `renderer`, or a null string when
// none matches; table tests for that with isEmpty.
QString softwareRasterizerIn(const QString &renderer)
{
    for (const QString &name : softwareRasterizers) {
        if (renderer.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return QString();
}

// The run's description in the order both files give it: what was measured,
// then the measured time and rate.
QVector<QPair<QString, QJsonValue>> description(const BenchmarkRecord::Setup &setup, double seconds,
                                                double framesPerSecond)
{
    // The keys are part of both file formats, so renaming one breaks whatever reads the files. The
    // CSV lines keep this order, while a QJsonObject sorts its keys by name.
    return {{"version", setup.version},
            {"renderer", setup.renderer},
            {"view", setup.view},
            {"outline", setup.outline},
            {"outline_width", setup.outlineWidth},
            {"split", setup.split},
            {"window_width", setup.windowSize.width()},
            {"window_height", setup.windowSize.height()},
            {"pixel_ratio", setup.pixelRatio},
            {"seconds", seconds},
            {"frames_per_second", framesPerSecond}};
}

// Handles the three kinds of value that description produces: truth values, numbers and text. Any
// other kind would come out as an empty string.
QString csvValue(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return exactNumber(value.toDouble());
    return value.toString();
}

QJsonObject summaryJson(const Summary &summary)
{
    return {{"count", summary.count},      {"min", summary.minimum},
            {"median", summary.median},    {"p95", summary.percentile95},
            {"p99", summary.percentile99}, {"max", summary.maximum}};
}

QJsonObject frameJson(int index, const BenchmarkRecord::Frame &frame)
{
    QJsonObject passes;
    for (const Pass pass : allPasses) {
        // The test is for a time being present, not for its being above zero: a pass measured at 0
        // ms is still written.
        if (const std::optional<double> &milliseconds = frame.passMilliseconds[int(pass)])
            passes.insert(BenchmarkRecord::passName(pass), *milliseconds);
    }
    return {{"frame", index},
            {"cpu_ms", frame.cpuMilliseconds},
            {"gpu_ms", frame.gpuMilliseconds},
            {"passes", passes}};
}

QString csvHeader()
{
    QStringList fields = {"frame", "cpu_ms", "gpu_ms"};
    for (const Pass pass : allPasses)
        fields << BenchmarkRecord::passName(pass) + "_ms";
    return fields.join(',');
}

QString csvLine(int index, const BenchmarkRecord::Frame &frame)
{
    QStringList fields = {QString::number(index), exactNumber(frame.cpuMilliseconds),
                          exactNumber(frame.gpuMilliseconds)};
    // A pass that did not run still gets its empty field, so that later columns do not shift. With
    // times for the first and third of four passes, a line reads "0,1.5,2,1,,0.5,".
    for (const std::optional<double> &milliseconds : frame.passMilliseconds)
        fields << (milliseconds ? exactNumber(*milliseconds) : QString());
    return fields.join(',');
}

// A buffered file takes the text into memory; only flushing it shows
// whether the file itself took it.
bool writeWhole(QIODevice &device, const QByteArray &text)
{
    // Catches both a short write and the -1 that a failing device returns.
    if (device.write(text) != text.size())
        return false;
    // A device that is not a file, such as a memory buffer, has no flush to call, so the count of
    // bytes taken decides alone.
    auto *file = qobject_cast<QFileDevice *>(&device);
    return !file || file->flush();
}

} // namespace

QString BenchmarkRecord::framesText(int count)
{
    return PluralText::orEnglish(
        QCoreApplication::translate("BenchmarkRecord", "%n frame(s)", nullptr, count), count);
}

// These names are the JSON keys and the stems of the CSV columns as well as table labels, so they
// are not translated. Their order must match the integer values of Pass.
QString BenchmarkRecord::passName(Pass pass)
{
    static const char *const names[passCount] = {"objects", "labels", "outline", "pick"};
    return QString::fromLatin1(names[int(pass)]);
}

BenchmarkRecord::Summary BenchmarkRecord::summarize(std::vector<double> values)
{
    // Both percentile and front() need at least one value.
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    Summary summary;
    summary.count = int(values.size());
    summary.minimum = values.front();
    summary.median = percentile(values, 50);
    summary.percentile95 = percentile(values, 95);
    summary.percentile99 = percentile(values, 99);
    summary.maximum = values.back();
    return summary;
}

void BenchmarkRecord::add(const Frame &frame)
{
    frames.push_back(frame);
}

void BenchmarkRecord::setSeconds(double seconds)
{
    measuredSeconds = seconds;
}

int BenchmarkRecord::frameCount() const
{
    return int(frames.size());
}

double BenchmarkRecord::framesPerSecond() const
{
    // 300 frames in 10 seconds give 30. Until setSeconds is called the length is 0, and the test
    // avoids dividing by it.
    return measuredSeconds > 0 ? frameCount() / measuredSeconds : 0;
}

BenchmarkRecord::Summary BenchmarkRecord::cpuSummary() const
{
    return summaryOf(&Frame::cpuMilliseconds);
}

BenchmarkRecord::Summary BenchmarkRecord::gpuSummary() const
{
    return summaryOf(&Frame::gpuMilliseconds);
}

// The count in the result is the number of frames that have a time for this pass, not the run's
// frame count; tableRows compares the two.
BenchmarkRecord::Summary BenchmarkRecord::passSummary(Pass pass) const
{
    std::vector<double> values;
    for (const Frame &frame : frames) {
        if (const std::optional<double> &milliseconds = frame.passMilliseconds[int(pass)])
            values.push_back(*milliseconds);
    }
    return summarize(std::move(values));
}

QString BenchmarkRecord::table() const
{
    const QString frames = framesText(frameCount());
    const QString seconds = tableNumber(measuredSeconds);
    const QString rate = tableNumber(framesPerSecond());
    // Two whole sentences rather than one with an optional tail, so that a translation can order
    // its words freely in each.
    const QString run =
        measuredSetup.renderer.isEmpty()
            ? QCoreApplication::translate("BenchmarkRecord", "%1 in %2 s, %3 frames per second")
                  .arg(frames, seconds, rate)
            : QCoreApplication::translate("BenchmarkRecord",
                                          "%1 in %2 s, %3 frames per second, on %4")
                  .arg(frames, seconds, rate, measuredSetup.renderer);
    QStringList lines = QStringList{run} + alignedLines(tableRows(*this));
    const QString software = softwareRasterizerIn(measuredSetup.renderer);
    if (!software.isEmpty())
        lines << QCoreApplication::translate("BenchmarkRecord",
                                             "%1 draws every pass of a tile at once: the "
                                             "passes' GPU times cannot be told apart")
                     .arg(software);
    return lines.join('\n') + '\n';
}

bool BenchmarkRecord::writeJson(QIODevice &device) const
{
    QJsonObject summary = {{"cpu_ms", summaryJson(cpuSummary())},
                           {"gpu_ms", summaryJson(gpuSummary())}};
    // Unlike the table, the JSON lists a pass that never ran, with count 0 and zeros, so a reader
    // finds the same keys in every file.
    for (const Pass pass : allPasses)
        summary.insert(passName(pass), summaryJson(passSummary(pass)));
    QJsonArray frameList;
    for (int index = 0; index < frameCount(); ++index)
        frameList.append(frameJson(index, frames[std::size_t(index)]));
    QJsonObject record = {{"frames", frameList}, {"summary", summary}};
    // An insert replaces an existing key, so description must not use "frames" or "summary".
    for (const auto &[key, value] : description(measuredSetup, measuredSeconds, framesPerSecond()))
        record.insert(key, value);
    return writeWhole(device, QJsonDocument(record).toJson());
}

bool BenchmarkRecord::writeCsv(QIODevice &device) const
{
    // Comment lines, which CSV readers skip when told to (pandas' comment='#',
    // R's comment.char = "#").
    QStringList lines;
    for (const auto &[key, value] : description(measuredSetup, measuredSeconds, framesPerSecond()))
        lines << QStringLiteral("# %1: %2").arg(key, csvValue(value));
    lines << csvHeader();
    for (int index = 0; index < frameCount(); ++index)
        lines << csvLine(index, frames[std::size_t(index)]);
    return writeWhole(device, (lines.join('\n') + '\n').toUtf8());
}

// The member pointer picks which time to read, so the CPU and GPU summaries share one loop. Unlike
// a pass time, these figures exist for every frame, and the count equals frameCount.
BenchmarkRecord::Summary BenchmarkRecord::summaryOf(double Frame::*figure) const
{
    std::vector<double> values;
    values.reserve(frames.size());
    for (const Frame &frame : frames)
        values.push_back(frame.*figure);
    return summarize(std::move(values));
}

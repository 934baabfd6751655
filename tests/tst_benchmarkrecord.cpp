// A benchmark run's figures: summarized by percentiles between the closest
// ranks, tabulated for the reader, and written as JSON and CSV that other
// readers take back whole, whatever the user's locale.
#include "cli/BenchmarkRecord.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

using Pass = BenchmarkRecord::Pass;
using Summary = BenchmarkRecord::Summary;

// Looked up by value, so the order here is free. If passCount grew without a new entry here, the
// last element would silently become Pass(0) and the new pass would go untested.
constexpr std::array<Pass, BenchmarkRecord::passCount> allPasses = {Pass::Objects, Pass::Labels,
                                                                    Pass::Outline, Pass::Pick};

// One frame's input and, later, the figures expected back from the files. The passes are indexed
// by int(Pass), and an empty one means that the pass did not run in that frame, which is not the
// same as taking 0 ms.
struct FrameFigures
{
    double cpu;
    double gpu;
    std::array<std::optional<double>, BenchmarkRecord::passCount> passes;
};

constexpr std::optional<double> didNotRun;

// Four frames with the labels hidden throughout and a pick on the first and
// third frames only. Small values and ones with more than six significant
// digits show whether a number is written in full.
const FrameFigures runFrames[] = {
    {1.2345678, 4.5, {{2.25, didNotRun, 0.5, 0.75}}},
    {2.5, 5.0, {{3.0, didNotRun, 0.75, didNotRun}}},
    {0.875, 3.125, {{1.5, didNotRun, 0.25, 1.25}}},
    {0.0123456, 6.0, {{3.5, didNotRun, 1.25, didNotRun}}},
};
// Four frames in half a second make 8 frames per second, the figure that the JSON, CSV and table
// tests expect.
constexpr double runSeconds = 0.5;
constexpr int runFrameCount = int(std::size(runFrames));

// The run's summaries under their JSON keys, worked out by hand from
// runFrames; a pass only over the frames where it ran.
struct ExpectedSummary
{
    // The name only tags the test row. The key finds the summary in the JSON, in summaryByKey()
    // and in tableLabel().
    const char *name;
    const char *key;
    Summary summary;
};
// A percentile p of n sorted values lies at position p × (n - 1), counted from 0, and is
// interpolated between its neighbours. For the GPU, sorted as 3.125, 4.5, 5, 6, the 95th is at
// 0.95 × 3 = 2.85, which gives 5 + 0.85 × (6 - 5) = 5.85. The labels ran on no frame, so their
// count and figures are all 0.
const ExpectedSummary runSummaries[] = {
    // Sorted: 0.0123456, 0.875, 1.2345678, 2.5; positions 1.5, 2.85, 2.97.
    {"cpu", "cpu_ms", {4, 0.0123456, 1.0547839, 2.31018517, 2.462037034, 2.5}},
    {"gpu", "gpu_ms", {4, 3.125, 4.75, 5.85, 5.97, 6.0}},
    {"objects", "objects", {4, 1.5, 2.625, 3.425, 3.485, 3.5}},
    {"labels", "labels", {0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {"outline", "outline", {4, 0.25, 0.625, 1.175, 1.235, 1.25}},
    // 0.75 and 1.25: positions 0.5, 0.95, 0.99.
    {"pick", "pick", {2, 0.75, 1.0, 1.225, 1.245, 1.25}},
};

// How the table names a summary's row: a pass that ran on fewer frames than
// the run has says on how many.
QString tableLabel(const ExpectedSummary &row)
{
    // The pick pass ran on 2 of the 4 frames, so its label is "GPU pick (2 frames)"; the outline
    // ran on all four and is plain "GPU outline".
    const QString key = row.key;
    QString label = key == "cpu_ms"   ? QStringLiteral("CPU frame")
                    : key == "gpu_ms" ? QStringLiteral("GPU frame")
                                      : "GPU " + key;
    if (row.summary.count < runFrameCount)
        label += QString(" (%1 frames)").arg(row.summary.count);
    return label;
}

// A setup unlike the defaults in every value, and its description as both
// files give it, each value as text.
BenchmarkRecord::Setup describedSetup()
{
    // Width and height differ, so swapping them would show. The renderer's name holds a comma,
    // which must come through the CSV's comment lines unharmed.
    BenchmarkRecord::Setup setup;
    setup.version = "2.3";
    setup.renderer = "OpenGL 4.6 (Some GPU, rev. 2)";
    setup.view = "band";
    setup.outline = "screen";
    setup.outlineWidth = 13;
    setup.split = true;
    setup.windowSize = QSize(640, 400);
    setup.pixelRatio = 1.25;
    return setup;
}

// The last two entries come from the recorded frames and seconds, not from the setup. The tests
// compare whole maps, so a key that is missing or one too many fails as well as a wrong value.
const QMap<QString, QString> describedRun = {
    {"version", "2.3"},        {"renderer", "OpenGL 4.6 (Some GPU, rev. 2)"},
    {"view", "band"},          {"outline", "screen"},
    {"outline_width", "13"},   {"split", "true"},
    {"window_width", "640"},   {"window_height", "400"},
    {"pixel_ratio", "1.25"},   {"seconds", "0.5"},
    {"frames_per_second", "8"}};

BenchmarkRecord recordedRun()
{
    // Builds a fresh record on each call and leaves its setup alone; tests about the description
    // call setSetup() on their own copy.
    BenchmarkRecord record;
    for (const FrameFigures &figures : runFrames) {
        BenchmarkRecord::Frame frame;
        frame.cpuMilliseconds = figures.cpu;
        frame.gpuMilliseconds = figures.gpu;
        frame.passMilliseconds = figures.passes;
        record.add(frame);
    }
    record.setSeconds(runSeconds);
    return record;
}

// A frame's figures in the order of the CSV columns after the frame number.
QVector<std::optional<double>> csvOrder(const FrameFigures &figures)
{
    // Holds six values for the CSV's columns 1 to 6, so column c is found at index c - 1. A pass
    // that did not run keeps its place as an empty value.
    QVector<std::optional<double>> values = {figures.cpu, figures.gpu};
    for (const std::optional<double> &pass : figures.passes)
        values << pass;
    return values;
}

// A CSV text's leading "#" lines, and the lines after them.
QPair<QStringList, QStringList> csvLines(const QByteArray &text)
{
    // Skipping empty parts drops the piece after the final newline, which would otherwise count as
    // one more row.
    QStringList lines = QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
    QStringList comments;
    // Stops at the first line without "#". A comment further down would stay among the table's
    // lines and upset their count.
    while (!lines.isEmpty() && lines.first().startsWith('#'))
        comments << lines.takeFirst();
    return {comments, lines};
}

QByteArray csvOf(const BenchmarkRecord &record)
{
    // A failed write comes back as an empty text, which then fails the caller's comparisons
    // instead of passing as a partial file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return record.writeCsv(buffer) ? buffer.data() : QByteArray();
}

QByteArray jsonOf(const BenchmarkRecord &record)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return record.writeJson(buffer) ? buffer.data() : QByteArray();
}

QJsonObject parsedJson(const BenchmarkRecord &record)
{
    // A failed write and text that does not parse both end as an empty object, so the tests see
    // missing keys and need no error check of their own.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonOf(record), &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

Summary summaryByKey(const BenchmarkRecord &record, const QString &key)
{
    if (key == "cpu_ms")
        return record.cpuSummary();
    if (key == "gpu_ms")
        return record.gpuSummary();
    const auto pass = std::find_if(allPasses.begin(), allPasses.end(), [&](Pass candidate) {
        return BenchmarkRecord::passName(candidate) == key;
    });
    // An unknown key gives a count of -1, which no expected row has. A default summary full of
    // zeros could pass for that of the labels, which never ran.
    return pass == allPasses.end() ? Summary{-1} : record.passSummary(*pass);
}

QStringList tableLines(const BenchmarkRecord &record)
{
    return record.table().split('\n', Qt::SkipEmptyParts);
}

// Where each of the line's last five words ends.
QVector<int> lastFiveWordEnds(const QString &line)
{
    // Labels differ in their number of words: "GPU pick (2 frames)" has four, "CPU frame" two.
    // Counting from the end of the line picks out the five figures whatever the label.
    static const QRegularExpression word("\\S+");
    QVector<int> ends;
    QRegularExpressionMatchIterator words = word.globalMatch(line);
    while (words.hasNext())
        ends << int(words.next().capturedEnd());
    // A line of fewer than five words gives all its ends, and the size check in
    // tableColumnsAligned() catches that for the header.
    return ends.mid(std::max(0, int(ends.size()) - 5));
}

// A stream with room for only `room` more bytes, as on a nearly full disk.
class NearlyFullDevice : public QIODevice
{
public:
    explicit NearlyFullDevice(qint64 room) : room(room) { open(WriteOnly | Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // With 10 bytes of room a write of 25 returns 10, and later ones return 0. The device
        // never reports -1, so a writer that looks only for negative results would take the
        // cut-off text for a success.
        const qint64 taken = std::min(length, room);
        room -= taken;
        return taken;
    }

private:
    qint64 room;
};

// The columns of a summary's expected figures, and their comparison.
void addSummaryColumns()
{
    // Rows must stream their values in this order and with these exact types, since QtTest rejects
    // an int where a double column stands; hence 0.0 and not 0 in the rows. A test's own column
    // has to be added before these.
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("percentile95");
    QTest::addColumn<double>("percentile99");
    QTest::addColumn<double>("maximum");
}

void compareWithRow(const BenchmarkRecord::Summary &summary)
{
    // QTEST compares doubles with a small relative tolerance, which absorbs the rounding of
    // interpolated figures. On a mismatch it returns from this helper only, not from the test, so
    // callers make this their last step.
    QTEST(summary.count, "count");
    QTEST(summary.minimum, "minimum");
    QTEST(summary.median, "median");
    QTEST(summary.percentile95, "percentile95");
    QTEST(summary.percentile99, "percentile99");
    QTEST(summary.maximum, "maximum");
}

} // namespace

// QtTest runs each X_data slot first and then X once for every row it added. Most tests about a
// whole run start from recordedRun(), pass it through a summary, a writer or the table, and
// compare what comes back with runFrames, runSummaries or describedRun. A change to the frames
// therefore means working out those expected values again.
class BenchmarkRecordTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and every row, failed ones included, so the German default locale that
    // csv() sets does not last into what follows.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void summarize_data()
    {
        QTest::addColumn<QVector<double>>("values");
        addSummaryColumns();

        // No values give a count of 0 and zeros throughout, so reading a position from an empty
        // list must be avoided.
        QTest::newRow("empty") << QVector<double>() << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("one value")
            << QVector<double>{4.25} << 1 << 4.25 << 4.25 << 4.25 << 4.25 << 4.25;
        // Positions 2, 3.8 and 3.96 of five.
        QTest::newRow("odd count")
            << QVector<double>{1, 2, 3, 4, 5} << 5 << 1.0 << 3.0 << 4.8 << 4.96 << 5.0;
        // Positions 1.5, 2.85 and 2.97 of four.
        QTest::newRow("even count")
            << QVector<double>{10, 20, 30, 40} << 4 << 10.0 << 25.0 << 38.5 << 39.7 << 40.0;
        // Sorted: 2, 4, 7, 9.
        QTest::newRow("unsorted") << QVector<double>{9, 2, 7, 4} << 4 << 2.0 << 5.5 << 8.7 << 8.94
                                  << 9.0;
        // Sorted: nine 3s, then 10; positions 4.5, 8.55 and 8.91.
        QTest::newRow("repeated values") << QVector<double>{3, 3, 10, 3, 3, 3, 3, 3, 3, 3} << 10
                                         << 3.0 << 3.0 << 6.85 << 9.37 << 10.0;
        // 20 down to 0: positions 10, 19 and 19.8.
        QVector<double> descending;
        for (int value = 20; value >= 0; --value)
            descending << value;
        QTest::newRow("21 descending") << descending << 21 << 0.0 << 10.0 << 19.0 << 19.8 << 20.0;
        // 1 to 101 shuffled: the 95th and 99th percentiles fall on whole ranks.
        QVector<double> shuffled;
        // 101 is prime, so the remainders run through 0 to 100 once each in a scattered order:
        // index 3 gives 111 % 101 + 1 = 11. With 101 values the 95th percentile lies at 0.95 × 100
        // = 95, which holds 96, with nothing to interpolate.
        for (int index = 0; index < 101; ++index)
            shuffled << (index * 37) % 101 + 1;
        QTest::newRow("101 shuffled") << shuffled << 101 << 1.0 << 51.0 << 96.0 << 100.0 << 101.0;
    }

    void summarize()
    {
        QFETCH(QVector<double>, values);
        const Summary summary =
            BenchmarkRecord::summarize(std::vector<double>(values.begin(), values.end()));
        compareWithRow(summary);
    }

    void framesPerSecond_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("framesPerSecond");

        QTest::newRow("6 frames in a quarter second") << 6 << 0.25 << 24.0;
        QTest::newRow("no frames") << 0 << 2.0 << 0.0;
        // Without a measured time the rate is 0, not the infinity that 6 / 0.0 would give.
        QTest::newRow("no time measured") << 6 << 0.0 << 0.0;
    }

    void framesPerSecond()
    {
        QFETCH(int, frames);
        QFETCH(double, seconds);
        BenchmarkRecord record;
        // Empty frames will do, as the rate depends only on their number and the seconds.
        for (int frame = 0; frame < frames; ++frame)
            record.add({});
        record.setSeconds(seconds);
        QCOMPARE(record.frameCount(), frames);
        QTEST(record.framesPerSecond(), "framesPerSecond");
    }

    // Shared by the tests of the record's own summaries and of the JSON's, so both are held to the
    // same figures. QtTest does not run a slot ending in _data as a test by itself.
    void summaries_data()
    {
        QTest::addColumn<QString>("key");
        addSummaryColumns();
        for (const ExpectedSummary &row : runSummaries) {
            const Summary &summary = row.summary;
            QTest::newRow(row.name)
                << QString(row.key) << summary.count << summary.minimum << summary.median
                << summary.percentile95 << summary.percentile99 << summary.maximum;
        }
    }

    void summaryOfTheRun_data() { summaries_data(); }

    void summaryOfTheRun()
    {
        QFETCH(QString, key);
        const Summary summary = summaryByKey(recordedRun(), key);
        compareWithRow(summary);
    }

    void jsonSummary_data() { summaries_data(); }

    void jsonSummary()
    {
        QFETCH(QString, key);
        const QJsonObject summaries = parsedJson(recordedRun()).value("summary").toObject();
        // Holds for the labels too: a pass that never ran keeps its entry in the JSON with a count
        // of 0, while the table leaves it out.
        QVERIFY2(summaries.contains(key), qPrintable(key));
        const QJsonObject summary = summaries.value(key).toObject();
        // In alphabetical order because QJsonObject returns its keys sorted. Comparing the whole
        // list also rules out extra figures.
        const QStringList figures = {"count", "max", "median", "min", "p95", "p99"};
        QCOMPARE(summary.keys(), figures);
        // The default of -1 stands for a missing or non-numeric value. No expected figure is
        // negative, so it cannot match by chance, whereas 0 would match the labels' row.
        QTEST(summary.value("count").toInt(-1), "count");
        QTEST(summary.value("min").toDouble(-1), "minimum");
        QTEST(summary.value("median").toDouble(-1), "median");
        QTEST(summary.value("p95").toDouble(-1), "percentile95");
        QTEST(summary.value("p99").toDouble(-1), "percentile99");
        QTEST(summary.value("max").toDouble(-1), "maximum");
    }

    void jsonFrames()
    {
        const QJsonObject run = parsedJson(recordedRun());
        QCOMPARE(run.value("seconds").toDouble(-1), runSeconds);
        QCOMPARE(run.value("frames_per_second").toDouble(-1), 8.0);
        const QJsonArray frames = run.value("frames").toArray();
        QCOMPARE(int(frames.size()), runFrameCount);
        for (int index = 0; index < runFrameCount; ++index) {
            const FrameFigures &figures = runFrames[index];
            const QJsonObject frame = frames.at(index).toObject();
            QCOMPARE(frame.value("frame").toInt(-1), index);
            QCOMPARE(frame.value("cpu_ms").toDouble(-1), figures.cpu);
            QCOMPARE(frame.value("gpu_ms").toDouble(-1), figures.gpu);
            const QJsonObject passes = frame.value("passes").toObject();
            for (const Pass pass : allPasses) {
                const QString name = BenchmarkRecord::passName(pass);
                const std::optional<double> &expected = figures.passes[int(pass)];
                // A pass that did not run must be absent from the frame's object, not written as 0
                // or null. The second frame, for example, has objects and outline but neither
                // labels nor pick.
                QVERIFY2(passes.contains(name) == expected.has_value(),
                         qPrintable(QString("frame %1, %2").arg(index).arg(name)));
                if (expected)
                    QCOMPARE(passes.value(name).toDouble(-1), *expected);
            }
        }
    }

    void jsonDescribesTheRun()
    {
        BenchmarkRecord record = recordedRun();
        record.setSetup(describedSetup());
        QJsonObject run = parsedJson(record);
        // Checked before the removal, since removing a key that is not there goes unnoticed. What
        // remains afterwards must be the description alone.
        QVERIFY(run.contains("frames") && run.contains("summary"));
        run.remove("frames");
        run.remove("summary");
        QMap<QString, QString> described;
        for (auto value = run.begin(); value != run.end(); ++value) {
            // Numbers as numbers, the split as a boolean.
            QVERIFY2(value->isString() == (value.key() == "version" || value.key() == "renderer" ||
                                           value.key() == "view" || value.key() == "outline"),
                     qPrintable(value.key()));
            QVERIFY2(value->isBool() == (value.key() == "split"), qPrintable(value.key()));
            // Turns each value into text so that numbers and booleans fit the map shared with the
            // CSV test: 13 becomes "13" and true becomes "true". The types are lost here, which is
            // why they are checked just before.
            described.insert(value.key(), value->toVariant().toString());
        }
        QCOMPARE(described, describedRun);
    }

    // "# key: value" lines before the column header, which readers told to
    // skip "#" lines skip.
    void csvDescribesTheRun()
    {
        BenchmarkRecord record = recordedRun();
        record.setSetup(describedSetup());
        const auto [comments, table] = csvLines(csvOf(record));
        QMap<QString, QString> described;
        for (const QString &comment : comments) {
            QVERIFY2(comment.startsWith("# ") && comment.contains(": "), qPrintable(comment));
            // Splits at the first ": " only, so a value may contain another one. "# outline_width:
            // 13" gives the key "outline_width" and the value "13".
            described.insert(comment.mid(2).section(": ", 0, 0), comment.section(": ", 1));
        }
        QCOMPARE(described, describedRun);
        QCOMPARE(int(table.size()), 1 + runFrameCount);
        QVERIFY2(table.first().startsWith("frame,"), qPrintable(table.first()));
    }

    // On a software rasterizer the table ends with one line that says its
    // passes cannot be told apart; elsewhere it has no such line.
    void tableNamesASoftwareRasterizer_data()
    {
        // The rasterizer's name that the closing line must start with; an empty one means that no
        // such line may appear.
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<QString>("software");
        QTest::newRow("llvmpipe") << "OpenGL 4.5 (llvmpipe)"
                                  << "llvmpipe";
        QTest::newRow("softpipe") << "OpenGL 3.3 (softpipe)"
                                  << "softpipe";
        QTest::newRow("SwiftShader") << "OpenGL ES 3.0 (Google SwiftShader)"
                                     << "SwiftShader";
        QTest::newRow("a GPU") << "OpenGL 4.6 (NVIDIA GeForce RTX 3060/PCIe/SSE2)" << QString();
        QTest::newRow("no renderer") << QString() << QString();
    }

    void tableNamesASoftwareRasterizer()
    {
        QFETCH(QString, renderer);
        QFETCH(QString, software);
        BenchmarkRecord record = recordedRun();
        BenchmarkRecord::Setup setup;
        setup.renderer = renderer;
        record.setSetup(setup);
        const QStringList lines = tableLines(record);
        const QStringList said = lines.filter("cannot be told apart");
        if (software.isEmpty()) {
            QCOMPARE(said, QStringList());
            return;
        }
        QCOMPARE(said.size(), 1);
        // Being the last line keeps the note clear of the figures above it.
        QCOMPARE(lines.last(), said.first());
        QVERIFY2(said.first().startsWith(software + ' '), qPrintable(said.first()));
    }

    void csv_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C locale") << QLocale::c();
        // Decimal comma, and '.' between thousands.
        QTest::newRow("German locale") << QLocale(QLocale::German, QLocale::Germany);
    }

    void csv()
    {
        QFETCH(QLocale, locale);
        // The default locale is what a writer using locale-aware formatting would pick up. In
        // German 2.5 would become "2,5", and its comma would split the field in two and break the
        // count of seven.
        QLocale::setDefault(locale);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(recordedRun().writeCsv(buffer));
        // What a CSV reader that skips "#" lines takes.
        const QStringList lines = csvLines(buffer.data()).second;
        QCOMPARE(int(lines.size()), 1 + runFrameCount);
        QCOMPARE(lines.first(),
                 QString("frame,cpu_ms,gpu_ms,objects_ms,labels_ms,outline_ms,pick_ms"));
        for (int index = 0; index < runFrameCount; ++index) {
            const QStringList fields = lines.at(1 + index).split(',');
            QCOMPARE(int(fields.size()), 7);
            QCOMPARE(fields.first(), QString::number(index));
            const QVector<std::optional<double>> expected = csvOrder(runFrames[index]);
            for (int column = 1; column < 7; ++column) {
                const QString field = fields.at(column);
                const QString where =
                    QString("frame %1, column %2: '%3'").arg(index).arg(column).arg(field);
                // Column 0 is the frame number, so the expected values start one column later.
                const std::optional<double> &written = expected.at(column - 1);
                if (!written) {
                    // A pass that did not run leaves its field empty but keeps its commas, so
                    // later columns stay in place. In frame 1 these are columns 4 (labels) and 6
                    // (pick).
                    QVERIFY2(field.isEmpty(), qPrintable(where));
                    continue;
                }
                bool isNumber = false;
                const double read = field.toDouble(&isNumber);
                // The very double that was written, not a rounded one.
                QVERIFY2(isNumber && read == *written, qPrintable(where));
            }
        }
    }

    // The table's row of each summary that has figures: its label, and its
    // five figures rounded to the table's three decimals.
    void tableRow_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("figures");
        for (const ExpectedSummary &row : runSummaries) {
            const Summary &summary = row.summary;
            // Only the labels are skipped here; tableLeavesOutAPassThatNeverRan() checks that they
            // have no row.
            if (summary.count == 0)
                continue;
            QStringList figures;
            // The CPU's figures become "0.012 1.055 2.310 2.462 2.500", in the order of the
            // table's columns.
            for (const double figure : {summary.minimum, summary.median, summary.percentile95,
                                        summary.percentile99, summary.maximum})
                figures << QString::number(figure, 'f', 3);
            QTest::newRow(row.name) << tableLabel(row) << figures.join(' ');
        }
    }

    void tableRow()
    {
        QFETCH(QString, label);
        QFETCH(QString, figures);
        const QStringList lines = tableLines(recordedRun());
        const auto row = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
            // The space after the label makes it match as whole words, not as the beginning of a
            // longer one.
            return line.startsWith(label + ' ');
        });
        QVERIFY2(row != lines.end(), qPrintable(recordedRun().table()));
        // The padding between columns varies with the figures' widths, so only the words are
        // compared; tableColumnsAligned() looks at where they stand.
        QCOMPARE(row->mid(label.size()).split(' ', Qt::SkipEmptyParts), figures.split(' '));
    }

    void tableFirstLineHasTheRun()
    {
        // Looks for whole words, so the "4" of the frame count cannot be found inside another
        // number. Their order and the wording around them are left open.
        const QStringList words = tableLines(recordedRun()).value(0).split(' ');
        for (const QString &figure : QStringList{"4", "0.500", "8.000"})
            QVERIFY2(words.contains(figure), qPrintable(figure));
    }

    void tableLeavesOutAPassThatNeverRan()
    {
        const QStringList lines = tableLines(recordedRun());
        // The run's line, the header, CPU, GPU, objects, outline and pick.
        QCOMPARE(int(lines.size()), 7);
        QVERIFY2(!recordedRun().table().contains("labels"), qPrintable(recordedRun().table()));
    }

    void tableColumnsAligned()
    {
        const QStringList lines = tableLines(recordedRun());
        const QVector<int> headerEnds = lastFiveWordEnds(lines.value(1));
        QCOMPARE(int(headerEnds.size()), 5);
        // Starts after the run's line and the header. Equal word ends mean right-aligned columns,
        // even below a longer label such as that of the pick pass.
        for (int index = 2; index < lines.size(); ++index)
            QCOMPARE(lastFiveWordEnds(lines.at(index)), headerEnds);
    }

    void writeFails_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("device");
        for (const QString format : {"json", "csv"}) {
            // Makes six rows, each format with each device, as the two writers can fail
            // independently.
            for (const QString device : {"read-only buffer", "nearly full device", "full file"})
                QTest::addRow("%s, %s", qPrintable(format), qPrintable(device)) << format << device;
        }
    }

    void writeFails()
    {
        QFETCH(QString, format);
        QFETCH(QString, device);
        std::unique_ptr<QIODevice> target;
        if (device == "read-only buffer") {
            target = std::make_unique<QBuffer>();
            target->open(QIODevice::ReadOnly);
            // Has to be set before the write. It keeps Qt's warning out of the log, and the test
            // also fails if that warning does not come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ReadOnly device"));
        } else if (device == "nearly full device") {
            // Ten bytes are fewer than either text needs, so the write begins well and is then cut
            // short.
            target = std::make_unique<NearlyFullDevice>(10);
        } else {
            // Takes the text into its buffer; writing it out fails.
            target = std::make_unique<QFile>("/dev/full");
            if (!target->open(QIODevice::WriteOnly))
                QSKIP("no /dev/full here");
        }
        const BenchmarkRecord record = recordedRun();
        // On the full file the single writes can succeed because QFile buffers them, and the error
        // shows only when the buffer is flushed. A writer must therefore flush before it reports
        // success.
        QVERIFY(!(format == "json" ? record.writeJson(*target) : record.writeCsv(*target)));
    }
};

// Needs only a QCoreApplication, so these tests run without a display or a GPU.
QTEST_GUILESS_MAIN(BenchmarkRecordTest)
#include "tst_benchmarkrecord.moc"

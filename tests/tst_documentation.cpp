// The README quotes the lines the viewer writes when it cannot read a file;
// the quotes must be the program's own output, quotation marks and spaces
// included. Its table of controls is the one the window shows with F1.
#include "app/ControlsHelp.h"
#include "geometry/ColladaLoader.h"
#include "text/FontDescriptor.h"

#include <QFile>
#include <QtTest>

namespace {

QStringList debugLines;

void collectDebugLine(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        debugLines << message;
}

// What the reader prints for a file that cannot be opened; the path given is
// the placeholder the README writes, so the line can be looked up as it is.
template <typename Reader> QString lineFor(Reader read)
{
    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDebugLine);
    read(QStringLiteral("<path>"));
    qInstallMessageHandler(previous);
    return debugLines.size() == 1 ? debugLines.first() : QString();
}

QString readme()
{
    QFile file(QStringLiteral(README_PATH));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The rows of the first table under the heading, cells trimmed, header and
// rule left out.
QVector<QStringList> tableUnder(const QString &text, const QString &heading)
{
    QVector<QStringList> rows;
    const int start = text.indexOf('\n' + heading + '\n');
    if (start < 0)
        return rows;
    const QStringList lines = text.mid(start + heading.size() + 2).split('\n');
    bool inTable = false;
    for (const QString &line : lines) {
        if (!line.startsWith('|')) {
            if (inTable)
                break;
            continue;
        }
        inTable = true;
        QStringList cells = line.split('|');
        cells = cells.mid(1, cells.size() - 2);
        for (QString &cell : cells)
            cell = cell.trimmed();
        rows << cells;
    }
    return rows.mid(2);
}

} // namespace

class DocumentationTest : public QObject
{
    Q_OBJECT

private slots:
    void readmeQuotesTheFailureLines_data();
    void readmeQuotesTheFailureLines();
    void readmeListsTheControlsTheWindowShows();
};

void DocumentationTest::readmeQuotesTheFailureLines_data()
{
    QTest::addColumn<QString>("printed");
    QTest::newRow("model") << lineFor([](const QString &path) { ColladaLoader().load(path); });
    QTest::newRow("font descriptor")
        << lineFor([](const QString &path) { FontDescriptor::read(path, 0); });
}

void DocumentationTest::readmeQuotesTheFailureLines()
{
    QFETCH(QString, printed);
    QVERIFY2(printed.contains(QLatin1String("<path>")), qPrintable(printed));
    QVERIFY2(readme().contains('`' + printed + '`'), qPrintable(printed));
}

void DocumentationTest::readmeListsTheControlsTheWindowShows()
{
    QVector<QStringList> shown;
    for (const ControlsHelp::Row &row : ControlsHelp::rows())
        shown << QStringList{row.device, row.input, row.effect};
    QCOMPARE(tableUnder(readme(), QStringLiteral("## Controls")), shown);
}

QTEST_GUILESS_MAIN(DocumentationTest)
#include "tst_documentation.moc"

// The README quotes the lines the viewer writes when it cannot read a file;
// the quotes must be the program's own output, quotation marks and spaces
// included. Its table of controls is the one the window shows with F1, and
// its options, like the manual page's, are the ones --help prints.
#include "app/ControlsHelp.h"
#include "cli/CommandLine.h"
#include "geometry/ColladaLoader.h"
#include "text/FontDescriptor.h"

#include <QFile>
#include <QRegularExpression>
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

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString readme()
{
    return textOf(QStringLiteral(README_PATH));
}

// An option as "--name" or "--name <value>", however a text writes it.
QString option(const QString &name, const QString &value = QString())
{
    return value.isEmpty() ? name : name + QStringLiteral(" <") + value + QLatin1Char('>');
}

// From the lines that begin with an option, the options before the description.
QStringList optionsInHelp(const QString &help)
{
    QStringList options;
    const QRegularExpression spelled(QStringLiteral("(-\\?|-{1,2}[a-z][a-z-]*)(?: <([^>]+)>)?"));
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("  -")))
            continue;
        const QString named = line.trimmed().section(QStringLiteral("  "), 0, 0);
        auto matches = spelled.globalMatch(named);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            options << option(match.captured(1), match.captured(2));
        }
    }
    return options;
}

// The tags of the OPTIONS section: ".BR -h , --help" and ".BI --view " view"".
QStringList optionsInManualPage(const QString &page)
{
    QString text =
        page.section(QStringLiteral(".SH OPTIONS\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIR]")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    QStringList options;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 1; index < lines.size(); ++index) {
        if (lines[index - 1] != QLatin1String(".TP"))
            continue;
        const QString tag = lines[index];
        if (tag.startsWith(QLatin1String(".BI "))) {
            options << option(tag.mid(4).section(QLatin1Char(' '), 0, 0),
                              tag.section(QLatin1Char('"'), 1, 1).trimmed());
            continue;
        }
        for (QString name : tag.section(QLatin1Char(' '), 1).split(QLatin1Char(',')))
            options << name.remove(QLatin1Char('"')).trimmed();
    }
    return options;
}

// A line of roff as it reads: font changes dropped, escaped characters as
// themselves, and a macro's arguments without their quotes.
QString unescapedRoff(QString line)
{
    if (line.startsWith(QLatin1String(".B ")) || line.startsWith(QLatin1String(".I ")) ||
        line.startsWith(QLatin1String(".SS ")))
        line = line.section(QLatin1Char(' '), 1).trimmed().remove(QLatin1Char('"'));
    line.remove(QRegularExpression(QStringLiteral("\\\\f(\\[[A-Z]*\\]|\\([A-Z]{2}|[A-Z1-4])")));
    line.remove(QStringLiteral("\\&"));
    line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    line.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    line.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    return line;
}

// The tags of the CONTROLS section as "device: input", the device being the
// subsection (".SS Touch screen") the tag stands in.
QStringList controlsInManualPage(const QString &page)
{
    const QString text =
        page.section(QStringLiteral(".SH CONTROLS\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
    QStringList controls;
    QString device;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        if (lines[index].startsWith(QLatin1String(".SS ")))
            device = unescapedRoff(lines[index]);
        else if (index > 0 && lines[index - 1] == QLatin1String(".TP"))
            controls << device + QStringLiteral(": ") + unescapedRoff(lines[index]);
    }
    return controls;
}

// The first cells of the table under the heading: "`-h`, `--help`".
QStringList optionsInReadme(const QVector<QStringList> &table)
{
    QStringList options;
    for (const QStringList &row : table)
        for (const QString &quoted : row.value(0).split(QStringLiteral(", ")))
            options << QString(quoted).remove(QLatin1Char('`'));
    return options;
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
    void manualPageListsTheControlsTheWindowShows();
    void optionsAreDocumentedAsHelpPrintsThem();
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

// Every input of the help's table stands in the manual page's controls,
// under its device, and the page lists no other.
void DocumentationTest::manualPageListsTheControlsTheWindowShows()
{
    QStringList shown;
    for (const ControlsHelp::Row &row : ControlsHelp::rows())
        shown << row.device + QStringLiteral(": ") + row.input;
    const QStringList listed = controlsInManualPage(textOf(QStringLiteral(MANUAL_PAGE_PATH)));
    for (const QString &control : shown)
        QVERIFY2(listed.contains(control),
                 qPrintable(control + QStringLiteral(" is not in the manual page")));
    for (const QString &control : listed)
        QVERIFY2(shown.contains(control),
                 qPrintable(control + QStringLiteral(" is not in the window's help")));
}

void DocumentationTest::optionsAreDocumentedAsHelpPrintsThem()
{
    const QStringList printed = optionsInHelp(CommandLine().helpText());
    QVERIFY(printed.contains(option(QStringLiteral("--view"), QStringLiteral("view"))));
    QCOMPARE(optionsInManualPage(textOf(QStringLiteral(MANUAL_PAGE_PATH))), printed);
    QCOMPARE(optionsInReadme(tableUnder(readme(), QStringLiteral("## Command line"))), printed);
}

QTEST_GUILESS_MAIN(DocumentationTest)
#include "tst_documentation.moc"

// The README quotes the lines the viewer writes when it cannot read a file;
// the quotes must be the program's own output, quotation marks and spaces
// included.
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

} // namespace

class DocumentationTest : public QObject
{
    Q_OBJECT

private slots:
    void readmeQuotesTheFailureLines_data();
    void readmeQuotesTheFailureLines();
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
    QFile readme(QStringLiteral(README_PATH));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    QVERIFY2(text.contains('`' + printed + '`'), qPrintable(printed));
}

QTEST_GUILESS_MAIN(DocumentationTest)
#include "tst_documentation.moc"

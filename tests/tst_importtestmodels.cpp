#include "model/ImportProcess.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Every file of Debian's assimp-testmodels that the viewer offers to open,
// made by others and broken on purpose in places, through the import's
// child: each imports or fails with one line, and none hangs or takes the
// viewer with it.
namespace {

const QString modelsFolder = QStringLiteral("/usr/share/assimp/models");
const QStringList suffixes{QStringLiteral("gltf"), QStringLiteral("glb"), QStringLiteral("obj"),
                           QStringLiteral("ply"),  QStringLiteral("stl"), QStringLiteral("fbx"),
                           QStringLiteral("dae")};

// What a failure says, without the file's name and its numbers, so that
// alike failures count together.
QString group(const QString &line)
{
    QString problem = line.mid(line.indexOf(QLatin1String("\": ")) + 3);
    problem.replace(QRegularExpression(QStringLiteral("\"[^\"]*\"|'[^']*'")), QStringLiteral("…"));
    problem.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("N"));
    return problem.left(90);
}

} // namespace

class ImportTestModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFileImportsOrFailsWithOneLine();
};

void ImportTestModelsTest::everyFileImportsOrFailsWithOneLine()
{
    if (!QFileInfo(modelsFolder).isDir())
        QSKIP("assimp-testmodels is not installed");
    QStringList files;
    QDirIterator it(modelsFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (suffixes.contains(QFileInfo(file).suffix().toLower()))
            files.append(file);
    }
    files.sort();
    QVERIFY(!files.isEmpty());

    ImportProcess import;
    import.setProgram(QStringLiteral(VIEWER_EXECUTABLE));
    ImportLimits limits = ImportLimits::defaults();
    limits.wallSeconds = 60;
    import.setLimits(limits);
    QSignalSpy imported(&import, &ImportProcess::imported);
    QSignalSpy failed(&import, &ImportProcess::failed);
    int meshes = 0;
    QMap<QString, int> refusals;
    for (const QString &file : files) {
        imported.clear();
        failed.clear();
        import.start(file);
        // The wall-clock limit answers a hang; a minute more is the test's own margin.
        QTRY_VERIFY_WITH_TIMEOUT(imported.size() + failed.size() > 0, 120000);
        QVERIFY2(imported.size() + failed.size() == 1, qPrintable(file));
        if (!failed.isEmpty()) {
            const QString line = failed[0][0].toString();
            QVERIFY2(line.startsWith(QStringLiteral("cannot open \"%1\": ").arg(file)),
                     qPrintable(line));
            QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));
            ++refusals[group(line)];
        } else {
            meshes += int(imported[0][0].value<std::shared_ptr<ModelData>>()->meshes.size());
        }
    }
    int refused = 0;
    for (auto group = refusals.cbegin(); group != refusals.cend(); ++group) {
        qInfo("%4d refused: %s", group.value(), qPrintable(group.key()));
        refused += group.value();
    }
    qInfo("%d files: %d imported (%d meshes), %d refused", int(files.size()),
          int(files.size()) - refused, meshes, refused);
}

QTEST_GUILESS_MAIN(ImportTestModelsTest)
#include "tst_importtestmodels.moc"

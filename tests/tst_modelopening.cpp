// Opening a model in the window, as a user does: from the command line's
// file, a drop, Ctrl+O's dialog. The import runs in the viewer's own
// executable; while it runs the scene stays, a broken file leaves it as it
// was with one line, and Esc cancels.
#include "ModelFiles.h"
#include "SceneView.h"
#include "model/ImportOverlay.h"

#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <assimp/scene.h>

namespace {

// The importer's place, which the test's own executable cannot take.
const QString importer = QStringLiteral(VIEWER_EXECUTABLE);

// Window title while the built-in scene shows. An opened file's name goes in front of it with a
// dash, as in "cube.glb — Stencil Outlining…"; after a failed open or the B key it stands alone
// again.
const QString sceneTitle = QStringLiteral("Stencil Outlining. OpenGL 3.3, Qt5, Quorrel");

// An importer that never answers: an import that stays running until it is
// cancelled, whatever the machine's speed.
const char hangingImporter[] = "#!/bin/sh\nexec sleep 600\n";

} // namespace

// Drives one window per test through the real import and checks title, message, selection and
// exact frames. The folder and its two model files are written once and shared, while init()
// replaces the window before each test and data row, so no test depends on what another left open.
class ModelOpeningTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void opensAFileWithItsNameInTheTitle();
    void brokenFileLeavesTheSceneWithOneLine_data();
    void brokenFileLeavesTheSceneWithOneLine();
    void brokenFileLeavesAnOpenModel();
    void escCancelsASlowImport();
    void droppedFileOpens();
    void dragOfTextIsRefused();
    void ctrlOOpensAFileDialogFilteredToModels();
    void selectionByNameAfterOpening();
    void unknownSelectionSaysSoAndKeepsTheFirst();
    void bGoesBackToTheBuiltInScene();

private:
    QString writeCube(const QString &name) const;
    bool waitForModel() const;
    // Looked up through the current view on each call; a reference kept past the next init() would
    // dangle.
    ModelOpener &opener() const { return view->probe().opener(); }

    QTemporaryDir folder;
    std::unique_ptr<SceneView> view;
    QString cubeFile;
    QString partsFile;
};

// Runs before the tests and their data functions, so cubeFile can already be read when the rows of
// broken files are built. If a check fails here, Qt Test runs none of the tests.
void ModelOpeningTest::initTestCase()
{
    QVERIFY(folder.isValid());
    cubeFile = writeCube(QStringLiteral("cube.glb"));
    partsFile = folder.filePath(QStringLiteral("parts.glb"));
    QString error;
    QVERIFY2(
        modelfiles::write(*modelfiles::namedNodes(), modelfiles::Format::Glb, partsFile, &error),
        qPrintable(error));
}

void ModelOpeningTest::init()
{
    view = std::make_unique<SceneView>();
    // Has to come before a test opens anything. escCancelsASlowImport() puts its own program here,
    // and the next init() sets this one again.
    opener().setImporterProgram(importer);
    QVERIFY(view->waitForFirstFrame());
}

QString ModelOpeningTest::writeCube(const QString &name) const
{
    const QString path = folder.filePath(name);
    QString error;
    // QVERIFY returns without a value when it fails, so it cannot stand in a function that returns
    // a path; a failed write is only logged.
    if (!modelfiles::write(*modelfiles::cube(), modelfiles::Format::Glb, path, &error))
        qWarning("%s", qPrintable(error));
    return path;
}

bool ModelOpeningTest::waitForModel() const
{
    // Processes events until the import ends, well or badly, for at most 60 seconds. The result
    // then says whether the window shows a model, not whether this import brought it: with a model
    // already open, a failed import still gives true.
    const bool answered = QTest::qWaitFor([this] { return !opener().isImporting(); }, 60000);
    return answered && view->widget.showsModel();
}

void ModelOpeningTest::opensAFileWithItsNameInTheTitle()
{
    view->widget.openModel(cubeFile);
    QVERIFY(waitForModel());
    QCOMPARE(view->widget.objectCount(), 1);
    QCOMPARE(view->widget.objectName(0), QStringLiteral("Cube"));
    QCOMPARE(view->widget.windowTitle(), QStringLiteral("cube.glb \u2014 ") + sceneTitle);
    QVERIFY(opener().message().isEmpty());
    // The pick image's caption names no house nor tree, and its box is the one painted.
    view->widget.showView(PassViews::View::PickImage);
    const QVector<QRect> labels = view->probe().views().shownLabelAreas(view->widget.rect());
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first(), PassViews::captionArea(PassViews::View::PickImage, view->widget.rect(),
                                                    OutlineStyle(), true));
    QVERIFY(!PassViews::caption(PassViews::View::PickImage, OutlineStyle(), true)
                 .contains(QStringLiteral("house")));
    view->widget.showView(PassViews::View::Frame);
}

void ModelOpeningTest::brokenFileLeavesTheSceneWithOneLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");

    // The truncated row is cut from the real cube, so it begins as a proper GLB and stops halfway:
    // of 1001 bytes, 500 stay.
    QFile cube(cubeFile);
    QVERIFY(cube.open(QIODevice::ReadOnly));
    const QByteArray glb = cube.readAll();
    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("truncated") << glb.left(glb.size() / 2) << "cut short";
    QTest::newRow("random bytes") << QByteArray::fromHex("1398"
                                                         "01fe"
                                                         "7f00"
                                                         "4299") +
                                         " not a model"
                                  << "not a model this viewer reads";
}

// The frame after the failure is the frame before it, and the window says
// what went wrong in one line naming the file.
void ModelOpeningTest::brokenFileLeavesTheSceneWithOneLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    // The rows share this one name, and Truncate drops the previous row's bytes. The suffix
    // promises a GLB each time, so only the content differs.
    const QString path = folder.filePath(QStringLiteral("broken.glb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // Flushes the bytes to disk before the importer, another process, reads them.
    file.close();

    const QImage before = view->grab();
    view->widget.openModel(path);
    // False could also mean that the wait ran out, so the message is checked next.
    QVERIFY(!waitForModel());
    const QString line = opener().message();
    QVERIFY2(line.startsWith(QStringLiteral("cannot open \"%1\": ").arg(path)), qPrintable(line));
    QVERIFY2(line.contains(problem), qPrintable(line));
    QVERIFY(!line.contains(QLatin1Char('\n')));
    QCOMPARE(view->widget.windowTitle(), sceneTitle);
    // The line over the scene is all that changed; without it, the frame is the same.
    QVERIFY(view->grab() != before);
    // With no import running, Esc dismisses the message.
    QTest::keyClick(&view->widget, Qt::Key_Escape);
    QVERIFY(opener().message().isEmpty());
    QCOMPARE(view->grab(), before);
}

void ModelOpeningTest::brokenFileLeavesAnOpenModel()
{
    view->widget.openModel(cubeFile);
    QVERIFY(waitForModel());
    view->widget.openModel(folder.filePath(QStringLiteral("no such file.glb")));
    // True because the cube is still shown; the message below is what tells that the second open
    // failed.
    QVERIFY(waitForModel());
    QCOMPARE(view->widget.objectName(0), QStringLiteral("Cube"));
    // The text looked for is part of the file's own name, so this checks that the message names
    // the file.
    QVERIFY2(opener().message().contains(QStringLiteral("no such file")),
             qPrintable(opener().message()));
}

void ModelOpeningTest::escCancelsASlowImport()
{
    QTemporaryDir scripts;
    const QString hanging = scripts.filePath(QStringLiteral("importer"));
    QFile script(hanging);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(hangingImporter);
    // Closed before it is run: Linux refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    opener().setImporterProgram(hanging);

    const QImage before = view->grab();
    view->widget.openModel(cubeFile);
    QVERIFY(opener().isImporting());
    // The scene keeps drawing, with the import's panel over it.
    const QImage importing = view->grab();
    QVERIFY(importing != before);
    const QRect panel = ImportOverlay::panel(view->widget.rect(), opener());
    QVERIFY(!panel.isEmpty());

    int opened = 0;
    connect(&opener(), &ModelOpener::opened, this, [&opened] { ++opened; });
    QTest::keyClick(&view->widget, Qt::Key_Escape);
    // Checked without waiting: the key press itself must end the import, before keyClick returns.
    QVERIFY(!opener().isImporting());
    QVERIFY(opener().message().isEmpty());
    QCOMPARE(view->grab(), before);
    QCOMPARE(opened, 0);
    QVERIFY(!view->widget.showsModel());
}

void ModelOpeningTest::droppedFileOpens()
{
    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(cubeFile)});
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view->widget, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view->widget, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(waitForModel());
    QCOMPARE(view->widget.objectName(0), QStringLiteral("Cube"));
}

void ModelOpeningTest::dragOfTextIsRefused()
{
    QMimeData data;
    // The text is the path of a real model, so a refusal is due to the kind of data and not to a
    // missing file.
    data.setText(cubeFile);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that only the widget can have accepted it.
    enter.ignore();
    QApplication::sendEvent(&view->widget, &enter);
    QVERIFY(!enter.isAccepted());
    QVERIFY(!opener().isImporting());
}

void ModelOpeningTest::ctrlOOpensAFileDialogFilteredToModels()
{
    QTest::keyClick(&view->widget, Qt::Key_O, Qt::ControlModifier);
    QFileDialog *dialog = nullptr;
    // Looks the dialog up again on each try, since it may appear only after some events are
    // processed.
    QTRY_VERIFY((dialog = view->widget.findChild<QFileDialog *>()) && dialog->isVisible());
    // Without filters, value(0) gives an empty string, and the checks below fail instead of
    // reading out of range.
    const QString filter = dialog->nameFilters().value(0);
    for (const char *suffix : {"*.gltf", "*.glb", "*.obj", "*.ply", "*.stl", "*.fbx", "*.dae"})
        QVERIFY2(filter.contains(QLatin1String(suffix)), qPrintable(filter));
    dialog->selectFile(cubeFile);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog *>(dialog)->accept();
    QVERIFY(waitForModel());
    QCOMPARE(view->widget.objectName(0), QStringLiteral("Cube"));
}

void ModelOpeningTest::selectionByNameAfterOpening()
{
    view->widget.openModel(partsFile, QStringLiteral("Hand"));
    QVERIFY(waitForModel());
    QCOMPARE(view->widget.objectName(view->widget.selectedObject()), QStringLiteral("Hand"));
    // Digits select by number, counted from 1, so "2" is the second object. Expecting another name
    // than before also shows that the second open took effect.
    view->widget.openModel(partsFile, QStringLiteral("2"));
    QVERIFY(waitForModel());
    QCOMPARE(view->widget.objectName(view->widget.selectedObject()), QStringLiteral("Arm"));
}

void ModelOpeningTest::unknownSelectionSaysSoAndKeepsTheFirst()
{
    view->widget.openModel(partsFile, QStringLiteral("Wheel"));
    // An unknown name does not fail the opening: the model shows with object 0 selected, and the
    // message gives the numbers that would have worked.
    QVERIFY(waitForModel());
    QCOMPARE(view->widget.selectedObject(), 0);
    QVERIFY2(opener().message().contains(QStringLiteral("no object \"Wheel\"")) &&
                 opener().message().contains(QStringLiteral("1 to 3")),
             qPrintable(opener().message()));
}

void ModelOpeningTest::bGoesBackToTheBuiltInScene()
{
    const QImage start = view->grab();
    view->widget.openModel(cubeFile);
    QVERIFY(waitForModel());
    // Makes sure that the model changed the frame; otherwise the comparison at the end would prove
    // nothing.
    QVERIFY(view->grab() != start);
    QTest::keyClick(&view->widget, Qt::Key_B);
    QVERIFY(!view->widget.showsModel());
    QCOMPARE(view->widget.windowTitle(), sceneTitle);
    QCOMPARE(view->grab(), start);
}

// The class is declared in a .cpp file, so its moc output has to be included below for the slots
// to be found and the program to link.
QTEST_MAIN(ModelOpeningTest)
#include "tst_modelopening.moc"

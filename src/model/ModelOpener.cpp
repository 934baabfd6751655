#include "model/ModelOpener.h"

#include "cli/Console.h"

ModelOpener::ModelOpener(QObject *parent) : QObject(parent)
{
    connect(&process, &ImportProcess::progressed, this, &ModelOpener::onProgressed);
    connect(&process, &ImportProcess::imported, this, &ModelOpener::onImported);
    connect(&process, &ImportProcess::failed, this, &ModelOpener::onFailed);
}

QString ModelOpener::fileDialogFilter()
{
    //: Qt's file-dialog filters: translate the names before the brackets only.
    return tr("Models (*.gltf *.glb *.obj *.ply *.stl *.fbx *.dae);;"
              "glTF 2.0 (*.gltf *.glb);;OBJ (*.obj);;PLY (*.ply);;STL (*.stl);;"
              "FBX (*.fbx);;COLLADA (*.dae);;All files (*)");
}

QString ModelOpener::warningsLine(const QString &path, const QStringList &warnings)
{
    return QStringLiteral("\"%1\": %2").arg(path, warnings.join(QStringLiteral("; ")));
}

void ModelOpener::open(const QString &file)
{
    path = file;
    fraction = 0.0;
    line.clear();
    importing = true;
    process.start(file);
    emit changed();
}

bool ModelOpener::cancel()
{
    if (!importing)
        return false;
    process.cancel();
    importing = false;
    emit changed();
    return true;
}

void ModelOpener::dismissMessage()
{
    if (line.isEmpty())
        return;
    line.clear();
    emit changed();
}

void ModelOpener::onProgressed(double reported)
{
    fraction = qBound(0.0, reported, 1.0);
    emit changed();
}

void ModelOpener::onImported(std::shared_ptr<ModelData> model)
{
    importing = false;
    // A model that shows despite a problem (a texture not found) says so once.
    if (!model->warnings.isEmpty())
        report(warningsLine(path, model->warnings));
    emit opened(std::move(model), path);
    emit changed();
}

void ModelOpener::onFailed(const QString &failure)
{
    importing = false;
    report(failure);
}

// The window shows the line; a terminal that started the viewer gets it too.
void ModelOpener::report(const QString &text)
{
    line = text;
    Console::complain(text);
    emit changed();
}

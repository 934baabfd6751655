#pragma once

#include "model/ImportProcess.h"
#include "model/ModelData.h"

#include <QObject>
#include <QString>
#include <memory>

// What the window knows of opening a model: the import running in its child
// process (its file and progress), and the line that tells why the last one
// failed. The scene shown stays until a model is ready.
class ModelOpener : public QObject
{
    Q_OBJECT

public:
    explicit ModelOpener(QObject *parent = nullptr);

    // What the file dialog offers: the formats the importer reads.
    static QString fileDialogFilter();
    // The problems of a model that shows all the same, in one line naming its file.
    static QString warningsLine(const QString &path, const QStringList &warnings);

    // Starts reading `path`, in place of an import still running.
    void open(const QString &path);
    // Esc: ends the running import; the scene shown stays. False when
    // nothing was running.
    bool cancel();
    // Forgets the last failure's line.
    void dismissMessage();
    // Shows `line` as a failure's, and says it on standard error.
    void report(const QString &line);

    bool isImporting() const { return importing; }
    // The file being read, as given.
    const QString &importedPath() const { return path; }
    double progress() const { return fraction; }
    // Why the last import failed, or a warning it gave; empty for none.
    const QString &message() const { return line; }

    // The importer's executable, for the tests; the running program's own by default.
    void setImporterProgram(const QString &program) { process.setProgram(program); }

signals:
    void opened(std::shared_ptr<const ModelData> model, const QString &path);
    // Whenever what the window shows of the import changes.
    void changed();

private:
    void onProgressed(double fraction);
    void onImported(std::shared_ptr<ModelData> model);
    void onFailed(const QString &line);

    ImportProcess process;
    QString path;
    QString line;
    double fraction = 0.0;
    bool importing = false;
};

#pragma once

#include "model/ImportLimits.h"
#include "model/ModelData.h"

#include <QMetaType>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class ModelStreamReader;
class QEventLoop;

// Reads a model file in a child process, so that a file that crashes, hangs or
// exploits the importer cannot take the viewer with it. The child is the
// viewer's own executable in its import mode; it runs under a memory and a
// time limit and hands the model back through a pipe.
class ImportProcess : public QObject
{
    Q_OBJECT

public:
    explicit ImportProcess(QObject *parent = nullptr);
    ~ImportProcess() override;

    // The executable that imports; the running program's own by default.
    void setProgram(const QString &program);
    // The child's memory and time; ImportLimits::defaults() unless set.
    // Taken by the next start().
    void setLimits(const ImportLimits &limits);
    ImportLimits limits() const { return bounds; }

    // Starts reading `path`, cancelling an import still running; the
    // answer comes as imported() or failed(), from the event loop.
    void start(const QString &path);
    // Ends a running import: neither imported() nor failed() follows.
    void cancel();
    bool isRunning() const;
    // The file being, or last, read, as given to start().
    QString path() const;

    // Runs an import to its end in a local event loop, for the command line:
    // the model, or nullptr with `error` set to the line failed() would give.
    // `meanwhile` runs once the child has started, before the wait: work that
    // the import need not hold up.
    std::unique_ptr<ModelData> importNow(const QString &path, QString *error,
                                         const std::function<void()> &meanwhile = {});

signals:
    // From 0 to 1, as the importer reports its progress.
    void progressed(double fraction);
    void imported(std::shared_ptr<ModelData> model);
    // One line naming the file and the problem:
    // cannot open "<path>": <problem>
    void failed(const QString &line);

private:
    // Why the file is not worth a child (missing, a folder, unreadable), or
    // nothing.
    static QString pathProblem(const QString &path);
    void startChild();
    void readAnswer();
    // False when a receiver ended or replaced the import.
    bool tellProgress();
    void childEnded(int exitCode, QProcess::ExitStatus status);
    QString crashProblem(int signal) const;
    void finish(std::unique_ptr<ModelData> model, const QString &problem);
    void stopChild();

    QString executable;
    QString file;
    ImportLimits bounds = ImportLimits::defaults();
    // A child of this object, so that it never outlives it.
    QProcess *child = nullptr;
    std::unique_ptr<ModelStreamReader> reader;
    std::vector<double> heldProgress;
    QTimer clock;
    // Gives a file refused without a child its answer from the event loop too.
    QTimer refusal;
    QString refusedBecause;

    // While importNow() waits: where the answer goes.
    QEventLoop *waiting = nullptr;
    bool answered = false;
    std::unique_ptr<ModelData> waitedModel;
    QString waitedProblem;
};

/*
 * Runs one import at a time in a child process and turns what becomes of it into a single answer.
 * start() either launches the child or, for a path refused beforehand, arms a zero timer; output,
 * exit, a failed start and the timeout then lead to finish(), which stops the child and hands the
 * answer to the signals or, while importNow() waits, to its event loop. stopChild() clears the
 * state of the running import, so code that emits a signal must check that the import is still its
 * own before going on.
 */
#include "model/ImportProcess.h"

#include "model/ImportWorker.h"
#include "model/ModelStreamReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

ImportProcess::ImportProcess(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<std::shared_ptr<ModelData>>();
    clock.setSingleShot(true);
    connect(&clock, &QTimer::timeout, this, [this] {
        finish(nullptr, tr("the import took longer than %1 s").arg(bounds.wallSeconds));
    });
    refusal.setSingleShot(true);
    // Zero fires on the next pass of the event loop, so failed() arrives after start() has
    // returned.
    refusal.setInterval(0);
    connect(&refusal, &QTimer::timeout, this, [this] { finish(nullptr, refusedBecause); });
}

ImportProcess::~ImportProcess()
{
    stopChild();
    // Children killed earlier may not have been reaped yet: they are now,
    // rather than leave it to QProcess, which would complain.
    for (QProcess *ending : findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly)) {
        ending->disconnect();
        ending->kill();
        ending->waitForFinished();
    }
}

void ImportProcess::setProgram(const QString &program)
{
    executable = program;
}

void ImportProcess::setLimits(const ImportLimits &limits)
{
    bounds = limits;
}

void ImportProcess::start(const QString &path)
{
    // Before `file` changes, since the line for a cancelled wait names the old file.
    cancel();
    file = path;
    refusedBecause = pathProblem(path);
    if (refusedBecause.isEmpty())
        startChild();
    else
        refusal.start();
}

void ImportProcess::cancel()
{
    stopChild();
    // importNow() would otherwise sit in its loop with no child left to end it.
    if (waiting) {
        waitedProblem = tr("cannot open \"%1\": the import was cancelled").arg(file);
        answered = true;
        waiting->quit();
    }
}

bool ImportProcess::isRunning() const
{
    return child || refusal.isActive();
}

QString ImportProcess::path() const
{
    return file;
}

std::unique_ptr<ModelData> ImportProcess::importNow(const QString &path, QString *error,
                                                    const std::function<void()> &meanwhile)
{
    QEventLoop loop;
    waitedModel.reset();
    waitedProblem.clear();
    answered = false;
    start(path);
    // Set only after start(), whose own cancel() would otherwise count as the answer to this
    // import.
    waiting = &loop;
    if (meanwhile)
        meanwhile();
    // An answer may have come while `meanwhile` ran, and quit the loop
    // before it ran.
    if (!answered)
        loop.exec();
    waiting = nullptr;
    if (error)
        *error = waitedProblem;
    return std::move(waitedModel);
}

QString ImportProcess::pathProblem(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return info.isSymLink() ? tr("the link leads nowhere") : tr("there is no such file");
    if (info.isDir())
        return tr("it is a folder");
    if (!info.isFile())
        return tr("it is not a regular file");
    QFile readable(path);
    if (!readable.open(QIODevice::ReadOnly))
        return readable.error() == QFileDevice::PermissionsError ? tr("permission denied")
                                                                 : readable.errorString();
    return QString();
}

void ImportProcess::startChild()
{
    // Progress is told once the reader is done with the bytes: a receiver
    // may cancel, which ends the reader.
    reader = std::make_unique<ModelStreamReader>(
        [this](double fraction) { heldProgress.push_back(fraction); });
    child = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    bounds.addTo(environment);
#ifdef VIEWER_SANITIZED
    // The leak check at exit stops the threads through ptrace, which the
    // child's sandbox refuses.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
#endif
    child->setProcessEnvironment(environment);
    child->setStandardInputFile(QProcess::nullDevice());
    // What the importer prints besides the stream (a sanitizer's report) is
    // for whoever reads the viewer's own.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(child, &QProcess::readyReadStandardOutput, this, &ImportProcess::readAnswer);
    connect(child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &ImportProcess::childEnded);
    // Queued: Qt may report a program that cannot start from within start().
    QProcess *starting = child;
    connect(
        child, &QProcess::errorOccurred, this,
        [this, starting](QProcess::ProcessError error) {
            // By the time this runs the import may have been cancelled or replaced; the captured
            // pointer is only compared, never followed. A crash is left to childEnded().
            if (starting == child && error == QProcess::FailedToStart)
                finish(nullptr, tr("the importer cannot start: %1").arg(child->errorString()));
        },
        Qt::QueuedConnection);
    const QString program =
        executable.isEmpty() ? QCoreApplication::applicationFilePath() : executable;
    child->start(program, {QLatin1String(ImportWorker::argument), file});
    clock.start(bounds.wallSeconds * 1000);
}

void ImportProcess::readAnswer()
{
    reader->readFrom(*child);
    if (reader->outcome() == ModelStreamReader::Outcome::Broken)
        finish(nullptr, reader->problem());
    else
        tellProgress();
}

bool ImportProcess::tellProgress()
{
    const QProcess *telling = child;
    // Taken out first, as a receiver that cancels makes stopChild() clear heldProgress during the
    // loop.
    const std::vector<double> fractions = std::move(heldProgress);
    heldProgress.clear();
    for (const double fraction : fractions) {
        emit progressed(fraction);
        if (child != telling)
            return false;
    }
    return true;
}

void ImportProcess::childEnded(int exitCode, QProcess::ExitStatus status)
{
    // Bytes may still be waiting when the exit is reported; they are read before the outcome is
    // judged.
    reader->readFrom(*child);
    if (!tellProgress())
        return;
    reader->endOfInput();
    const ModelStreamReader::Outcome outcome = reader->outcome();
    // A model counts only with a clean exit. An error the child reported comes before its exit
    // status, as the worker returns 1 after writing one: the user gets the reason, not "ended with
    // status 1". A crash is named before a broken stream.
    if (status == QProcess::NormalExit && exitCode == 0 &&
        outcome == ModelStreamReader::Outcome::Model)
        finish(reader->takeModel(), QString());
    else if (outcome == ModelStreamReader::Outcome::Error)
        finish(nullptr, reader->problem());
    else if (status == QProcess::CrashExit)
        finish(nullptr, crashProblem(exitCode));
    else if (outcome == ModelStreamReader::Outcome::Broken)
        finish(nullptr, reader->problem());
    else
        finish(nullptr, tr("the importer ended with status %1").arg(exitCode));
}

// QProcess gives a crashed child's signal as its exit code.
QString ImportProcess::crashProblem(int signal) const
{
#ifdef Q_OS_UNIX
    // The system sends SIGXCPU when the processor-time limit is passed, so the time named is
    // cpuSeconds, not the wallSeconds of the clock.
    if (signal == SIGXCPU)
        return tr("the import took longer than %1 s").arg(bounds.cpuSeconds);
#endif
    return tr("the importer crashed (signal %1)").arg(signal);
}

void ImportProcess::finish(std::unique_ptr<ModelData> model, const QString &problem)
{
    // Before any signal, so that isRunning() is already false and a receiver may call start() from
    // its slot.
    stopChild();
    const QString line = model ? QString() : tr("cannot open \"%1\": %2").arg(file, problem);
    if (waiting) {
        waitedModel = std::move(model);
        waitedProblem = line;
        answered = true;
        waiting->quit();
    } else if (model) {
        emit imported(std::shared_ptr<ModelData>(std::move(model)));
    } else {
        emit failed(line);
    }
}

void ImportProcess::stopChild()
{
    clock.stop();
    refusal.stop();
    reader.reset();
    heldProgress.clear();
    if (!child)
        return;
    QProcess *ending = child;
    child = nullptr;
    // A late exit of the old child must not arrive in childEnded() while the next import runs.
    ending->disconnect(this);
    // Already over, as when childEnded() leads here: finished() will not come again to delete it.
    // Deletion is put off because this object may be the sender of the signal being handled.
    if (ending->state() == QProcess::NotRunning) {
        ending->deleteLater();
        return;
    }
    // kill() does not wait, so the object stays until its process has ended and then deletes
    // itself; several may be ending at once.
    connect(ending, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), ending,
            &QObject::deleteLater);
    ending->kill();
}

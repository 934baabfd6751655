#include "model/ImportWorker.h"

#include "model/ImportLimits.h"
#include "model/ImportSandbox.h"
#include "model/ModelImporter.h"
#include "model/ModelStreamWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSemaphore>
#include <QThreadPool>
#include <new>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

bool memoryRanOut = false;

// Called where operator new finds no memory: remembers it, since the
// importer may catch the exception and report something vaguer.
void noteMemoryRanOut()
{
    memoryRanOut = true;
    throw std::bad_alloc();
}

// Qt loads an image format's plugin when it first reads one; the sandbox
// lets no code load after it closes, so the formats that models carry their
// textures in are loaded before.
void loadImagePlugins()
{
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    for (const char *format : {"png", "jpeg", "bmp", "tga", "gif", "webp", "tiff"}) {
        if (!supported.contains(format))
            continue;
        QBuffer nothing;
        nothing.open(QIODevice::ReadOnly);
        QImageReader(&nothing, format).canRead();
    }
}

// Qt converts large images on the threads of its global pool. A thread
// sets up its event dispatcher as it starts, with descriptors of its own
// that the sandbox would refuse, so the pool's threads are all started
// before it closes, and kept.
void startImageThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int count = pool->maxThreadCount();
    QSemaphore running;
    QSemaphore go;
    QSemaphore done;
    for (int i = 0; i < count; ++i)
        pool->start([&] {
            running.release();
            go.acquire();
            done.release();
        });
    // Every task on a thread of its own at once: the pool has made them all.
    running.acquire(count);
    go.release(count);
    done.acquire(count);
}

// Progress as records, one for each hundredth at most: a pipe of them would
// cost more than the import.
class ProgressRecords
{
public:
    explicit ProgressRecords(ModelStreamWriter &writer) : writer(writer) {}
    void operator()(double fraction)
    {
        if (!(fraction >= sent + 0.01 && fraction <= 1.0))
            return;
        sent = fraction;
        writer.writeProgress(fraction);
    }

private:
    ModelStreamWriter &writer;
    double sent = 0.0;
};

} // namespace

int ImportWorker::run(const char *path)
{
#ifdef Q_OS_LINUX
    // The import ends with the viewer, whatever ends the viewer.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    QFile output;
    output.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered);
    ModelStreamWriter writer(output);

    const ImportLimits limits = ImportLimits::fromEnvironment();
    QString problem;
    loadImagePlugins();
    startImageThreads();
    if (!limits.applyToThisProcess(&problem) || !ImportSandbox::apply(&problem)) {
        writer.writeError(problem);
        return 1;
    }

    std::set_new_handler(noteMemoryRanOut);
    std::unique_ptr<ModelData> model;
    try {
        ProgressRecords progress(writer);
        model = ModelImporter::read(QFile::decodeName(path), &problem, std::ref(progress));
    } catch (const std::bad_alloc &) {
        memoryRanOut = true;
    }
    std::set_new_handler(nullptr);
    if (!model && memoryRanOut)
        problem = QCoreApplication::translate("ImportWorker", "the import needed more than %1 MiB")
                      .arg(limits.memoryMiB);
    if (!model) {
        writer.writeError(problem);
        return 1;
    }
    writer.writeProgress(1.0);
    return writer.writeModel(*model) ? 0 : 1;
}

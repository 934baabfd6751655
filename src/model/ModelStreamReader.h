#pragma once

#include "model/ModelData.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// Reads the stream of ModelStreamFormat as it arrives, in pieces of any
// size, writing each array straight into the model's own vectors. What
// arrives is checked as hostile input: every count against its limit and
// against the bytes its record claims, every index against what it indexes,
// every number for being finite, every text for being one line of UTF-8.
// Memory is taken as the bytes arrive, so a header that lies costs nothing.
class ModelStreamReader
{
public:
    using Progress = std::function<void(double fraction)>;

    enum class Outcome
    {
        Reading,
        // The whole model arrived: takeModel().
        Model,
        // The sender could not read the file: problem() says why.
        Error,
        // The stream is not one this reader takes: problem() says how.
        Broken,
    };

    explicit ModelStreamReader(Progress progress = {});

    // Takes every byte the device holds now.
    void readFrom(QIODevice &device);
    // Takes bytes from memory.
    void feed(const char *data, qint64 size);
    // No more bytes come: a stream that has not ended is broken.
    void endOfInput();

    Outcome outcome() const { return result; }
    // One line, without the file's name: the sender's, or what is wrong with the stream.
    QString problem() const { return why; }
    // Once the outcome is Model.
    std::unique_ptr<ModelData> takeModel();

private:
    enum class Step
    {
        Start,
        RecordHead,
        Record,
        MeshName,
        MeshArray,
        ImagePixels,
        Done,
    };
    // One of the arrays of the mesh being read, which its bytes go into.
    struct Array
    {
        std::vector<float> *floats = nullptr;
        std::vector<quint32> *integers = nullptr;
        qint64 bytes = 0;
    };

    // Where the next bytes go, and how many at most.
    char *space(qint64 *room);
    void commit(qint64 count);
    void expectPart(Step step, qint64 bytes);
    void partArrived();
    void startChecked();
    void recordHeadArrived();
    bool lengthFits(quint8 tag, quint64 length);
    void recordArrived();
    void progressArrived();
    void warningArrived();
    void imageHeaderArrived();
    void materialArrived();
    void meshHeaderArrived();
    void meshNameArrived();
    void startArray();
    void arrayArrived();
    bool arrayIsValid(int index);
    void meshArrived();
    void endArrived();
    void errorArrived();
    void fail(const QString &what);

    Progress progress;
    std::unique_ptr<ModelData> model = std::make_unique<ModelData>();
    Outcome result = Outcome::Reading;
    QString why;

    Step step = Step::Start;
    // The piece being gathered for a step other than an array or an image.
    QByteArray part;
    qint64 filled = 0;
    quint8 tag = 0;
    quint64 recordLength = 0;
    qint64 streamBytes = 0;

    ModelData::Mesh mesh;
    quint32 vertexCount = 0;
    quint32 indexCount = 0;
    std::vector<Array> arrays;
    std::size_t arrayIndex = 0;
    QImage image;
    char afterEnd = 0;
};

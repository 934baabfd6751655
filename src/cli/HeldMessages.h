#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QtGlobal>
#include <vector>

// Qt tells what it could not do on its message output, often in several
// lines: an incomplete framebuffer three times, a platform plugin that cannot
// reach the window system in five, followed by abort(). While a step runs
// whose failure the program tells in a line of its own, one of these holds
// Qt's messages back: they are passed on when the step succeeds, and dropped
// when the program says itself what failed. A fatal message cannot be held:
// the program ends at once with status 1 and one line, `fatalPrefix` and the
// first thing Qt said. One holds at a time.
class HeldMessages
{
public:
    explicit HeldMessages(const QString &fatalPrefix);
    // Releases what is still held.
    ~HeldMessages();
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;

    // Each stops holding: release() passes on what was held, drop() not.
    void release();
    void drop();

private:
    struct Message
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text);
    [[noreturn]] void endWith(const QString &fatalText);

    static HeldMessages *holding;

    const QString fatalPrefix;
    const QtMessageHandler passOn;
    QMutex guard;
    std::vector<Message> held;
};

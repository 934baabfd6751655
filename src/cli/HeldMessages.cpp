/*
 * Takes the place of Qt's message handler and queues messages until release() hands them, in
 * order, to the handler that was there before, or drop() discards them. A fatal message ends the
 * process instead.
 */
#include "cli/HeldMessages.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <cstdio>
#include <cstdlib>

HeldMessages *HeldMessages::holding = nullptr;

HeldMessages::HeldMessages(const QString &fatalPrefix)
    : fatalPrefix(fatalPrefix), passOn(qInstallMessageHandler(&HeldMessages::hold))
{
    Q_ASSERT(!holding);
    holding = this;
}

HeldMessages::~HeldMessages()
{
    release();
}

void HeldMessages::release()
{
    // Makes a repeated call harmless, such as the destructor's after an earlier release().
    if (holding != this)
        return;
    // Restored before the lock is taken: a message logged while passOn() runs would otherwise
    // reach hold() and wait on the same guard.
    qInstallMessageHandler(passOn);
    holding = nullptr;
    const QMutexLocker locked(&guard);
    for (const Message &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        passOn(message.type, context, message.text);
    }
    held.clear();
}

void HeldMessages::drop()
{
    {
        // Locked in a scope of its own, since release() locks this non-recursive mutex again.
        const QMutexLocker locked(&guard);
        held.clear();
    }
    release();
}

void HeldMessages::hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        holding->endWith(text);
    const QMutexLocker locked(&holding->guard);
    holding->held.push_back({type, QByteArray(context.category), text});
}

// Qt would abort() after a fatal message; what it says first is the cause.
void HeldMessages::endWith(const QString &fatalText)
{
    QString cause;
    {
        const QMutexLocker locked(&guard);
        cause = held.empty() ? fatalText : held.front().text;
    }
    const QString line = QCoreApplication::applicationName() + QStringLiteral(": ") + fatalPrefix +
                         QStringLiteral(": ") + cause.section(QLatin1Char('\n'), 0, 0).trimmed() +
                         QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    // _Exit() runs no destructors or exit handlers and need not flush streams.
    std::fflush(stderr);
    std::_Exit(1);
}

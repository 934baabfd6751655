#pragma once

#include "TestProfile.h"
#include "ViewerProcess.h"
#include "XWindow.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QtTest>
#include <functional>

// What the tests that drive the real executable on an X server of their own
// share: its environment, its captures, and waiting for its window.
namespace viewerrun {

// How long a step waits for what its input must bring: a loaded machine may
// take seconds to start, import, draw or answer.
constexpr int deadline = 20000;

// The environment every viewer of the run gets: the core run has Mesa make
// every context a forward-compatible 3.3 core profile.
inline QStringList settings()
{
    QStringList settings{QStringLiteral("QT_QPA_PLATFORM=xcb")};
    if (testprofile::coreRequested())
        settings << QStringLiteral("MESA_GL_VERSION_OVERRIDE=3.3FC");
    return settings;
}

// The test's name in this run, for the pictures it keeps.
inline QString runName(const QString &test)
{
    return testprofile::coreRequested() ? test + QStringLiteral("_core") : test;
}

// One frame of the viewer's own capture, written to `file`; null, with a
// warning, when the run fails.
inline QImage capture(const QString &executable, const QStringList &arguments,
                      const QString &file)
{
    ViewerProcess capturing;
    if (!capturing.start(executable, settings(), {},
                         arguments + QStringList{"--capture", file}) ||
        !capturing.waitForExit(deadline) || !capturing.exitedWithStatusZero()) {
        qWarning().noquote() << "capture" << arguments << capturing.fate();
        return QImage();
    }
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Whether `window` gets the keys within the deadline: a window the viewer
// maps takes the focus a little later.
inline bool awaitFocus(const QString &window)
{
    return QTest::qWaitFor(
        [&] {
            return QString::fromLatin1(xwindow::run(QStringLiteral("xdotool"), {"getwindowfocus"}))
                       .trimmed() == window;
        },
        deadline);
}

using Check = std::function<QStringList(const QImage &)>;

// Waits for `window` to show what `check` looks for, the last grab in
// `picture`; when it never does, what it lacked, with the last picture kept
// under the test's and the test function's names.
inline QString awaitPicture(const QString &window, QImage &picture, const Check &check,
                            const QString &test)
{
    QStringList missing;
    if (QTest::qWaitFor(
            [&] {
                picture = xwindow::grab(window);
                missing = picture.isNull() ? QStringList{QStringLiteral("a picture of the window")}
                                           : check(picture);
                return missing.isEmpty();
            },
            deadline))
        return QString();
    const QString saved = QDir::current().absoluteFilePath(
        QStringLiteral("%1-%2.png").arg(runName(test), QTest::currentTestFunction()));
    const bool kept = !picture.isNull() && picture.save(saved);
    return QStringLiteral("after %1 s the window still lacks: %2; %3")
        .arg(deadline / 1000)
        .arg(missing.join(QStringLiteral(", ")),
             kept ? QStringLiteral("its last picture is ") + saved
                  : QStringLiteral("no picture saved"));
}

} // namespace viewerrun

// A label of the user's own, written in the real viewer executable with real
// keys (xdotool) on an X server of the test's own: what F2 and typing draw
// is what --label draws in a capture, Esc gives the greeting back, and the
// rest of the frame stays as it was.
#include "Expectations.h"
#include "Reported.h"
#include "TestProfile.h"
#include "ViewerProcess.h"
#include "XWindow.h"
#include "XvfbServer.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QString executable = QStringLiteral(VIEWER_EXECUTABLE);
const QString titlePattern = QStringLiteral("^Stencil Outlining\\. OpenGL 3\\.3, Qt5, Quorrel$");
const QString windowSize = QStringLiteral("512x512");
// Five scripts, two of them right to left or joined, one with conjuncts.
const QString greeting = QStringLiteral("Привет, κόσμος, مرحبا, नमस्ते, 你好");

// A loaded machine may take seconds to start, draw or answer.
constexpr int deadline = 20000;

QStringList viewerSettings()
{
    QStringList settings{QStringLiteral("QT_QPA_PLATFORM=xcb")};
    if (testprofile::coreRequested())
        settings << QStringLiteral("MESA_GL_VERSION_OVERRIDE=3.3FC");
    return settings;
}

QString runName()
{
    return testprofile::coreRequested() ? QStringLiteral("tst_endtoend_label_core")
                                        : QStringLiteral("tst_endtoend_label");
}

void xdotool(const QStringList &arguments)
{
    xwindow::run(QStringLiteral("xdotool"), arguments);
}

// The rows where two pictures differ, top and bottom; an empty range for none.
std::pair<int, int> differingRows(const QImage &a, const QImage &b)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

} // namespace

#define AWAIT_PICTURE(check)                                                                       \
    do {                                                                                           \
        const QString problem = awaitPicture(check);                                               \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
    } while (false)

class EndToEndLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void commandLineLabelReplacesTheFirstGreetingOnly();
    void typedLabelIsTheCommandLinesLabel();
    void escapeGivesTheGreetingBack();

private:
    using Check = std::function<QStringList(const QImage &)>;

    QImage capture(const QStringList &arguments, const QString &name) const;
    QString open();
    bool awaitFocus() const;
    QString awaitPicture(const Check &check) const;

    QTemporaryDir folder;
    std::unique_ptr<XvfbServer> server;
    ViewerProcess viewer;
    QString window;
    QImage plain;
    QImage labelled;
};

void EndToEndLabelTest::initTestCase()
{
    QVERIFY(folder.isValid());
    server = std::make_unique<XvfbServer>(QSize(1280, 1024));
    QVERIFY2(server->isRunning(), qPrintable(server->error()));
    qputenv("DISPLAY", server->display().toLatin1());
    plain = capture({}, QStringLiteral("plain.png"));
    labelled = capture({"--label", greeting}, QStringLiteral("labelled.png"));
    QVERIFY(!plain.isNull() && !labelled.isNull());
}

void EndToEndLabelTest::cleanup()
{
    viewer.reportIfFailed();
}

void EndToEndLabelTest::cleanupTestCase()
{
    viewer.stop();
}

QImage EndToEndLabelTest::capture(const QStringList &arguments, const QString &name) const
{
    const QString file = folder.filePath(name);
    ViewerProcess capturing;
    if (!capturing.start(executable, viewerSettings(), {},
                         arguments + QStringList{"--size", windowSize, "--capture", file}) ||
        !capturing.waitForExit(deadline) || !capturing.exitedWithStatusZero()) {
        qWarning().noquote() << "capture" << arguments << capturing.fate();
        return QImage();
    }
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QString EndToEndLabelTest::open()
{
    viewer.stop();
    if (!viewer.start(executable, viewerSettings(), {}, {"--size", windowSize}))
        return QStringLiteral("the viewer did not start");
    window = xwindow::find(titlePattern);
    if (window.isEmpty())
        return QStringLiteral("no window; ") + viewer.fate();
    if (!awaitFocus())
        return QStringLiteral("the window never took the keyboard focus; ") + viewer.fate();
    return QString();
}

bool EndToEndLabelTest::awaitFocus() const
{
    return QTest::qWaitFor(
        [&] {
            return QString::fromLatin1(xwindow::run(QStringLiteral("xdotool"), {"getwindowfocus"}))
                       .trimmed() == window;
        },
        deadline);
}

QString EndToEndLabelTest::awaitPicture(const Check &check) const
{
    QImage picture;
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
        QStringLiteral("%1-%2.png").arg(runName(), QTest::currentTestFunction()));
    const bool kept = !picture.isNull() && picture.save(saved);
    return QStringLiteral("after %1 s the window still lacks: %2; %3")
        .arg(deadline / 1000)
        .arg(missing.join(QStringLiteral(", ")),
             kept ? QStringLiteral("its last picture is ") + saved
                  : QStringLiteral("no picture saved"));
}

// The written line stands where the English greeting stood, above the
// Russian one: the frames differ only in the rows above the middle, and
// the house and everything below stay pixel for pixel.
void EndToEndLabelTest::commandLineLabelReplacesTheFirstGreetingOnly()
{
    QCOMPARE(labelled.size(), plain.size());
    const auto [top, bottom] = differingRows(plain, labelled);
    QVERIFY2(top >= 0, "the label changed nothing");
    QVERIFY2(bottom < plain.height() / 3,
             qPrintable(QStringLiteral("the frames differ down to row %1").arg(bottom)));
}

// F2, the text typed key by key and Enter draw what --label draws.
void EndToEndLabelTest::typedLabelIsTheCommandLinesLabel()
{
    const QString problem = open();
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    AWAIT_PICTURE([this](const QImage &picture) {
        return unmet({{"the start frame", picture == plain}});
    });
    xdotool({"key", "F2"});
    xdotool({"type", "--delay", "30", greeting});
    xdotool({"key", "Return"});
    AWAIT_PICTURE([this](const QImage &picture) {
        return unmet({{"the frame with --label's text", picture == labelled}});
    });
}

// While the label is edited its caret shows; Esc puts the greeting back.
void EndToEndLabelTest::escapeGivesTheGreetingBack()
{
    const QString problem = open();
    QVERIFY2(problem.isEmpty(), reported(problem).constData());
    AWAIT_PICTURE([this](const QImage &picture) {
        return unmet({{"the start frame", picture == plain}});
    });
    xdotool({"key", "F2"});
    xdotool({"type", "--delay", "30", "xyz"});
    AWAIT_PICTURE([this](const QImage &picture) {
        return unmet({{"the label being edited", picture != plain && picture != labelled}});
    });
    xdotool({"key", "Escape"});
    AWAIT_PICTURE([this](const QImage &picture) {
        return unmet({{"the start frame again", picture == plain}});
    });
}

QTEST_GUILESS_MAIN(EndToEndLabelTest)
#include "tst_endtoend_label.moc"

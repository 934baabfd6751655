// The real viewer where the system offers less than OpenGL 3.3 (Mesa told to
// offer an older version): one line on the debug output that says so, the same
// text in the window, input ignored without a word, and a normal exit. On a
// system with OpenGL 3.3 the same run prints nothing at all.
#include "Masks.h"
#include "ViewerProcess.h"
#include "XWindow.h"
#include "XvfbServer.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString titlePattern = QStringLiteral("^Stencil Outlining\\. OpenGL 3\\.3, Qt5, Quorrel$");
// The clear colour of the scene and of the message frame, (0.2, 0.2, 0.2).
const QRgb background = qRgb(51, 51, 51);

int countPixels(const QImage &frame, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            count += test(frame.pixel(x, y));
    return count;
}

QStringList lines(const QByteArray &output)
{
    return QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class OldOpenGLTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void explainsOnceAndStaysQuiet_data();
    void explainsOnceAndStaysQuiet();
    void openGL33StartPrintsNothing();

private:
    // Starts the viewer with `environment` added and returns its window.
    QString start(const QStringList &environment);
    void useEveryInput(const QString &window) const;
    void closeAndExpectStatusZero(const QString &window);

    // Its own display, so that the input it sends reaches no other test's
    // window.
    XvfbServer display{QSize(1024, 768)};
    QTemporaryDir runtimeDir;
    ViewerProcess viewer;
};

void OldOpenGLTest::initTestCase()
{
    QVERIFY2(display.isRunning(), qPrintable(display.error()));
    qputenv("DISPLAY", display.display().toLatin1());
}

void OldOpenGLTest::cleanup()
{
    viewer.reportIfFailed();
    viewer.stop();
}

QString OldOpenGLTest::start(const QStringList &environment)
{
    // Qt warns about a missing private runtime directory; give it one.
    const QStringList settings =
        QStringList{"XDG_RUNTIME_DIR=" + runtimeDir.path(), "QT_QPA_PLATFORM=xcb"} + environment;
    if (!viewer.start(QStringLiteral(VIEWER_EXECUTABLE), settings))
        return QString();
    return xwindow::find(titlePattern);
}

// A left click on the middle, a middle and a right drag, and wheel turns both ways.
void OldOpenGLTest::useEveryInput(const QString &window) const
{
    xwindow::run("xdotool",
                 {"mousemove", "--window", window,  "256", "256", "click",   "1", "mousedown", "2",
                  "mousemove", "--window", window,  "300", "280", "mouseup", "2", "mousedown", "3",
                  "mousemove", "--window", window,  "200", "230", "mouseup", "3", "click",     "4",
                  "click",     "4",        "click", "5"});
}

void OldOpenGLTest::closeAndExpectStatusZero(const QString &window)
{
    xwindow::requestClose(window);
    QVERIFY(viewer.waitForExit(10000));
    QVERIFY(viewer.exitedWithStatusZero());
}

void OldOpenGLTest::explainsOnceAndStaysQuiet_data()
{
    QTest::addColumn<QString>("glVersion");
    QTest::addColumn<QString>("glslVersion");
    // 2.1 links no program of the viewer; 3.0 links some.
    QTest::newRow("OpenGL 2.1") << "2.1"
                                << "120";
    QTest::newRow("OpenGL 3.0") << "3.0"
                                << "130";
}

void OldOpenGLTest::explainsOnceAndStaysQuiet()
{
    QFETCH(QString, glVersion);
    QFETCH(QString, glslVersion);
    const QString window = start(
        {"MESA_GL_VERSION_OVERRIDE=" + glVersion, "MESA_GLSL_VERSION_OVERRIDE=" + glslVersion});
    QVERIFY2(!window.isEmpty(), qPrintable("no window with the viewer's title; " + viewer.fate()));

    // A plain frame with light text on it, and nothing of the scene.
    const auto plainWithText = [](const QImage &frame) {
        const int pixels = frame.width() * frame.height();
        return countPixels(frame, [](QRgb pixel) { return pixel == background; }) >
                   pixels * 9 / 10 &&
               countPixels(frame, [](QRgb pixel) { return qGray(pixel) > 200; }) > 100 &&
               countPixels(frame, isOrange) == 0;
    };
    const QImage message = xwindow::awaited([&] { return xwindow::grab(window); }, plainWithText);
    QVERIFY2(plainWithText(message), "no message, or more than a message, in the window");
    const QStringList said = lines(viewer.newErrorOutput());
    QCOMPARE(said.size(), 1);
    const QRegularExpression expected(
        "^OpenGL 3\\.3 or newer is needed; this system offers OpenGL " +
        QRegularExpression::escape(glVersion) + " \\(.+\\)$");
    QVERIFY2(expected.match(said.first()).hasMatch(), qPrintable(said.first()));

    // Input has nothing to show for itself: the picture must stay the same
    // once the viewer has read it.
    useEveryInput(window);
    QCOMPARE(xwindow::settledGrab(window), message);
    closeAndExpectStatusZero(window);
    QCOMPARE(lines(viewer.newErrorOutput()), QStringList());
}

void OldOpenGLTest::openGL33StartPrintsNothing()
{
    const QString window = start({});
    QVERIFY2(!window.isEmpty(), qPrintable("no window with the viewer's title; " + viewer.fate()));
    const auto outlined = [](const QImage &frame) { return countPixels(frame, isOrange) > 1000; };
    QVERIFY(outlined(xwindow::awaited([&] { return xwindow::grab(window); }, outlined)));
    useEveryInput(window);
    closeAndExpectStatusZero(window);
    QCOMPARE(lines(viewer.newErrorOutput()), QStringList());
}

QTEST_GUILESS_MAIN(OldOpenGLTest)
#include "tst_oldopengl.moc"

// A label of the user's own, written in the real viewer executable with real
// keys (xdotool) on an X server of the test's own: what F2 and typing draw
// is what --label draws in a capture, Esc gives the greeting back, and the
// rest of the frame stays as it was.
#include "Expectations.h"
#include "Reported.h"
#include "TestProfile.h"
#include "ViewerProcess.h"
#include "ViewerRun.h"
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

void xdotool(const QStringList &arguments)
{
    xwindow::run(QStringLiteral("xdotool"), arguments);
}

// Gives each character of `text` beyond ASCII a key of its own on the
// test's X server, two to a key (plain and with Shift). Otherwise xdotool
// remaps one spare key for every character, and the viewer may read a key
// press with the map of the character after it. False when the server has
// too few unused keys.
bool bindKeys(const QString &text)
{
    QVector<uint> characters;
    for (const uint character : text.toUcs4())
        if (character > 0x7E && !characters.contains(character))
            characters.append(character);
    QStringList unused;
    const QStringList map =
        QString::fromLatin1(xwindow::run(QStringLiteral("xmodmap"), {"-pke"})).split('\n');
    for (const QString &line : map) {
        const QStringList fields = line.simplified().split(' ');
        if (fields.size() == 3 && fields[0] == QLatin1String("keycode") && fields[2] == "=")
            unused.append(fields[1]);
    }
    QStringList expressions;
    for (int i = 0; i < characters.size(); i += 2) {
        if (unused.isEmpty())
            return false;
        QString binding = QStringLiteral("keycode %1 =").arg(unused.takeFirst());
        for (int j = i; j < qMin(i + 2, int(characters.size())); ++j)
            binding += QStringLiteral(" U%1").arg(characters[j], 4, 16, QLatin1Char('0'));
        expressions << "-e" << binding;
    }
    xwindow::run(QStringLiteral("xmodmap"), expressions);
    return true;
}

// The same picture but for rounding: the fields of a label typed key by key
// lie elsewhere in their atlas than those of a label given at once, and a
// texture coordinate may round the other way. A glyph that is missing, out
// of order or in another form differs by far more.
bool nearlyEqual(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 24 || qAbs(qGreen(p) - qGreen(q)) > 24 ||
                qAbs(qBlue(p) - qBlue(q)) > 24)
                return false;
        }
    return true;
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
    using Check = viewerrun::Check;

    QImage capture(const QStringList &arguments, const QString &name) const;
    QString open();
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
    QVERIFY2(bindKeys(greeting), "the X server has too few unused keys");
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
    return viewerrun::capture(executable, arguments + QStringList{"--size", windowSize},
                              folder.filePath(name));
}

QString EndToEndLabelTest::open()
{
    viewer.stop();
    if (!viewer.start(executable, viewerrun::settings(), {}, {"--size", windowSize}))
        return QStringLiteral("the viewer did not start");
    window = xwindow::find(titlePattern);
    if (window.isEmpty())
        return QStringLiteral("no window; ") + viewer.fate();
    if (!viewerrun::awaitFocus(window))
        return QStringLiteral("the window never took the keyboard focus; ") + viewer.fate();
    return QString();
}

QString EndToEndLabelTest::awaitPicture(const Check &check) const
{
    QImage picture;
    return viewerrun::awaitPicture(window, picture, check, QStringLiteral("tst_endtoend_label"));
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

// F2, the text typed key by key over the selected greeting and Enter draw
// what --label draws.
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
        return unmet({{"the frame with --label's text", nearlyEqual(picture, labelled)}});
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

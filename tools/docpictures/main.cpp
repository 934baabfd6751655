// Draws the pictures of docs/how-it-works.md with the viewer itself: the
// frame at the start view and after the tree is clicked, and what each of
// its passes leaves in the GL buffers. Usage: docpictures OUTPUT_DIRECTORY

#include "CameraDiagram.h"
#include "GlyphPicture.h"
#include "PictureWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QTextStream>
#include <QWindow>
#include <cstdio>

namespace {

// A point on the spruce's lowest tier, well inside its silhouette.
const QVector3D treeClickOffset(0.0f, 1.2f, 0.0f);
// The glyph of the magnified comparison, and how much it is magnified.
const QString comparedGlyph = QStringLiteral("S");
constexpr int glyphMagnification = 5;
constexpr int markerRadius = 12;

bool fail(const QString &message)
{
    QTextStream(stderr) << "docpictures: " << message << '\n';
    return false;
}

bool waitUntilExposed(QWidget &widget)
{
    QElapsedTimer timer;
    timer.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed())) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void click(QWidget &widget, QPoint at)
{
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// A white ring round the clicked pixel, which itself keeps its pick colour;
// the pixel's place is also written into the file as the text "Click".
QImage markedClick(const QImage &pick, QPoint at)
{
    QImage marked = pick.convertToFormat(QImage::Format_RGB888);
    QPainter painter(&marked);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(QPointF(at) + QPointF(0.5, 0.5), markerRadius, markerRadius);
    painter.end();
    marked.setText(QStringLiteral("Click"), QStringLiteral("%1,%2").arg(at.x()).arg(at.y()));
    return marked;
}

// Fixed resolution and no time stamp, so that an unchanged renderer writes
// identical files.
bool save(QImage image, const QDir &directory, const QString &name)
{
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    const QString path = directory.filePath(name);
    return image.save(path, "PNG", 9) || fail("cannot write " + path);
}

bool savePasses(const PassPictures &passes, const QDir &directory, const QString &suffix)
{
    return save(passes.stencil, directory, "stencil" + suffix + ".png") &&
           save(passes.shell, directory, "shell" + suffix + ".png") &&
           save(passes.band, directory, "band" + suffix + ".png");
}

// The atlas and the magnified glyph, read and drawn with the window's context.
bool drawFontPictures(PictureWidget &widget, QImage &atlas, QImage &glyph)
{
    widget.makeCurrent();
    BitmapFont &font = *widget.labelFont();
    atlas = GlyphPicture::atlas(font);
    glyph = GlyphPicture::render(font, comparedGlyph, glyphMagnification);
    // A picture drawn past a GL error would show something the viewer never does.
    const GLenum error = widget.context()->functions()->glGetError();
    widget.doneCurrent();
    return error == GL_NO_ERROR || fail(QString("GL error 0x%1").arg(error, 0, 16));
}

// Clicks the tree and draws the frame that shows the click; the pick pass at
// its end selects the tree.
bool pickTree(PictureWidget &widget, QPoint at)
{
    click(widget, at);
    widget.grabFramebuffer();
    return !widget.houseIsSelected() || fail("the click on the tree did not select it");
}

bool makePictures(PictureWidget &widget, const QDir &directory)
{
    widget.capturePasses();
    const QImage startFrame = widget.grabFramebuffer();
    const PassPictures start = widget.takePasses();
    if (start.stencil.isNull())
        return fail("the start frame was not read back");
    const QImage camera =
        CameraDiagram::draw(widget.cameraView(), widget.housePosition(), widget.treePosition());

    const QPoint treePixel = widget.windowPixel(widget.treePosition() + treeClickOffset);
    if (!pickTree(widget, treePixel))
        return false;
    widget.capturePasses();
    const QImage treeFrame = widget.grabFramebuffer();
    const PassPictures tree = widget.takePasses();

    QImage atlas;
    QImage glyph;
    return drawFontPictures(widget, atlas, glyph) && save(startFrame, directory, "frame.png") &&
           save(camera, directory, "camera.png") && savePasses(start, directory, "") &&
           save(markedClick(start.pick, treePixel), directory, "pick.png") &&
           save(treeFrame, directory, "frame-tree.png") && savePasses(tree, directory, "-tree") &&
           save(atlas, directory, "atlas.png") && save(glyph, directory, "glyph.png");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        fail("usage: docpictures OUTPUT_DIRECTORY");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.mkpath(QStringLiteral("."))) {
        fail("cannot make " + directory.path());
        return 1;
    }

    PictureWidget widget;
    widget.setFormat(Widget::requestedFormat());
    widget.show();
    if (!waitUntilExposed(widget)) {
        fail("the window was never shown");
        return 1;
    }
    return makePictures(widget, directory) ? 0 : 1;
}

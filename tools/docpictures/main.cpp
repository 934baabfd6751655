// Draws the pictures of docs/how-it-works.md with the viewer itself: the
// frame at the start view and after the tree is clicked, the window's views
// of each of its passes, both outline methods near and far, and a glyph from
// the baked and the run-time fields.
// Usage: docpictures OUTPUT_DIRECTORY

#include "CameraDiagram.h"
#include "GlyphPicture.h"
#include "GlyphSourcesPicture.h"
#include "app/Widget.h"
#include "text/BitmapFont.h"
#include "text/FontDescriptor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QTextStream>
#include <QWheelEvent>
#include <QWindow>
#include <cstdio>

namespace {

// A point on the spruce's lowest tier, well inside its silhouette.
const QVector3D treeClickOffset(0.0f, 1.2f, 0.0f);
// The glyph of the magnified comparison, and how much it is magnified.
const QString comparedGlyph = QStringLiteral("S");
constexpr int glyphMagnification = 5;
// The glyph drawn from both sources of fields, at 4.4 times their size, from
// the font file the baked Latin atlas was made from.
const QChar sourcesGlyph = QLatin1Char('g');
constexpr int sourcesPixelsPerEm = 256;
const QString latinFontFile =
    QStringLiteral("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
constexpr int markerRadius = 12;

using View = PassViews::View;

// The passes of one frame, as the window's views show them.
struct PassPictures
{
    QImage stencil;
    QImage shell;
    QImage band;
    QImage pick;
};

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

// The window pixel (top-left origin) that the world point projects to.
QPoint windowPixel(const Widget &widget, const QVector3D &world)
{
    const QVector3D ndc = (widget.cameraProjection() * widget.cameraView()).map(world);
    return QPoint(static_cast<int>((ndc.x() + 1.0f) / 2.0f * static_cast<float>(widget.width())),
                  static_cast<int>((1.0f - ndc.y()) / 2.0f * static_cast<float>(widget.height())));
}

QImage grabView(Widget &widget, View view)
{
    widget.showView(view);
    return widget.grabFramebuffer();
}

// Views 2 to 5; the window shows the frame again afterwards. The stencil
// view holds only black and white, kept as one byte per pixel.
PassPictures grabPasses(Widget &widget)
{
    PassPictures passes;
    passes.stencil = grabView(widget, View::Stencil).convertToFormat(QImage::Format_Grayscale8);
    passes.shell = grabView(widget, View::Outline).convertToFormat(QImage::Format_RGB888);
    passes.band = grabView(widget, View::Band).convertToFormat(QImage::Format_RGB888);
    passes.pick = grabView(widget, View::PickImage).convertToFormat(QImage::Format_RGB888);
    widget.showView(View::Frame);
    return passes;
}

bool savePasses(const PassPictures &passes, const QDir &directory, const QString &suffix)
{
    return save(passes.stencil, directory, "stencil" + suffix + ".png") &&
           save(passes.shell, directory, "shell" + suffix + ".png") &&
           save(passes.band, directory, "band" + suffix + ".png");
}

// The atlas and the magnified glyph, read and drawn in the window's context
// with the Latin labels' font, made from the same resources.
bool drawFontPictures(Widget &widget, QImage &atlas, QImage &glyph)
{
    widget.makeCurrent();
    GLenum error = GL_NO_ERROR;
    {
        QOpenGLShaderProgram program;
        program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/font.vert");
        program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/font.frag");
        program.link();
        BitmapFont font(&program, ":/Assets/Fonts/Candara.fnt", ":/Assets/Fonts/Candara.png",
                        FontDescriptor::Latin);
        atlas = GlyphPicture::atlas(font);
        glyph = GlyphPicture::render(font, comparedGlyph, glyphMagnification);
        // A picture drawn past a GL error would show something the viewer never does.
        error = widget.context()->functions()->glGetError();
    }
    widget.doneCurrent();
    return error == GL_NO_ERROR || fail(QString("GL error 0x%1").arg(error, 0, 16));
}

bool saveGlyphSources(const QDir &directory)
{
    QString error;
    const std::optional<QImage> picture =
        GlyphSourcesPicture::draw(latinFontFile, sourcesGlyph, sourcesPixelsPerEm, &error);
    return picture ? save(*picture, directory, "glyph-sources.png") : fail(error);
}

// Turns the wheel by `notches`, towards the scene when positive.
void zoom(QWidget &widget, int notches)
{
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent wheel(centre, widget.mapToGlobal(centre.toPoint()), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(&widget, &wheel);
}

// The frame outlined by the shell on the left and by the screen-space band
// on the right, side by side.
QImage bothOutlines(Widget &widget)
{
    OutlineStyle style;
    widget.setOutlineStyle(style);
    const QImage shell = widget.grabFramebuffer();
    style.method = OutlineMethod::ScreenSpace;
    widget.setOutlineStyle(style);
    const QImage screenSpace = widget.grabFramebuffer();
    widget.setOutlineStyle(OutlineStyle());

    QImage both(shell.width() * 2, shell.height(), QImage::Format_RGB888);
    QPainter painter(&both);
    painter.drawImage(0, 0, shell);
    painter.drawImage(shell.width(), 0, screenSpace);
    return both;
}

// The screen-space outline's steps as views 2 to 4 show them: the mask, the
// distance the flood found, and the band.
PassPictures grabScreenSpaceSteps(Widget &widget)
{
    OutlineStyle style;
    style.method = OutlineMethod::ScreenSpace;
    widget.setOutlineStyle(style);
    const PassPictures steps = grabPasses(widget);
    widget.setOutlineStyle(OutlineStyle());
    return steps;
}

// The start view with the camera nearer and farther: the shell's band
// follows the distance, the screen-space one keeps its width.
bool makeOutlinePictures(Widget &widget, const QDir &directory)
{
    const PassPictures steps = grabScreenSpaceSteps(widget);
    constexpr int nearer = 6;
    constexpr int fartherStill = 40;
    zoom(widget, nearer);
    const QImage near = bothOutlines(widget);
    zoom(widget, -nearer - fartherStill);
    const QImage far = bothOutlines(widget);
    // Home gives back the start view exactly, which zooming back would not.
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &home);
    return save(steps.stencil, directory, "flood-mask.png") &&
           save(steps.shell, directory, "flood-distance.png") &&
           save(steps.band, directory, "flood-band.png") &&
           save(near, directory, "outlines-near.png") && save(far, directory, "outlines-far.png");
}

// Clicks the tree and draws the frame that shows the click; the pick pass at
// its end selects the tree.
bool pickTree(Widget &widget, QPoint at)
{
    click(widget, at);
    widget.grabFramebuffer();
    return !widget.isHouseSelected() || fail("the click on the tree did not select it");
}

bool makePictures(Widget &widget, const QDir &directory)
{
    widget.setCaptionShown(false);
    const QImage startFrame = widget.grabFramebuffer();
    const PassPictures start = grabPasses(widget);
    const QImage field = grabView(widget, View::DistanceField);
    widget.showView(View::Frame);
    const QImage camera =
        CameraDiagram::draw(widget.cameraView(), Widget::housePosition, Widget::treePosition);
    if (!makeOutlinePictures(widget, directory))
        return false;

    const QPoint treePixel = windowPixel(widget, Widget::treePosition + treeClickOffset);
    if (!pickTree(widget, treePixel))
        return false;
    const QImage treeFrame = widget.grabFramebuffer();
    const PassPictures tree = grabPasses(widget);

    QImage atlas;
    QImage glyph;
    return drawFontPictures(widget, atlas, glyph) && save(startFrame, directory, "frame.png") &&
           save(field, directory, "field.png") && save(camera, directory, "camera.png") &&
           savePasses(start, directory, "") &&
           save(markedClick(start.pick, treePixel), directory, "pick.png") &&
           save(treeFrame, directory, "frame-tree.png") && savePasses(tree, directory, "-tree") &&
           save(atlas, directory, "atlas.png") && save(glyph, directory, "glyph.png") &&
           saveGlyphSources(directory);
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

    Widget widget;
    widget.setFormat(Widget::requestedFormat());
    widget.show();
    if (!waitUntilExposed(widget)) {
        fail("the window was never shown");
        return 1;
    }
    return makePictures(widget, directory) ? 0 : 1;
}

#include "PictureWidget.h"

#include <QOpenGLFramebufferObject>

namespace {

// GL rows run bottom to top; pictures run top to bottom.
QImage fromGlRows(const QImage &rows)
{
    return rows.mirrored(false, true);
}

// 0 black and 1 white; any other value would show as mid grey.
QImage stencilPicture(const QImage &values)
{
    QImage picture(values.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < values.height(); ++y) {
        const uchar *in = values.constScanLine(y);
        uchar *out = picture.scanLine(y);
        for (int x = 0; x < values.width(); ++x)
            out[x] = in[x] == 0 ? 0 : in[x] == 1 ? 255 : 128;
    }
    return picture;
}

} // namespace

PassPictures PictureWidget::takePasses()
{
    PassPictures taken = passes;
    passes = PassPictures();
    return taken;
}

QPoint PictureWidget::windowPixel(const QVector3D &world) const
{
    const QVector3D ndc = (projMatrix * viewMatrix).map(world);
    return QPoint(static_cast<int>((ndc.x() + 1.0f) / 2.0f * static_cast<float>(width())),
                  static_cast<int>((1.0f - ndc.y()) / 2.0f * static_cast<float>(height())));
}

void PictureWidget::paintGL()
{
    Widget::paintGL();
    if (captureRequested && !clickPending) {
        capture();
        captureRequested = false;
    }
}

void PictureWidget::capture()
{
    gl.initializeOpenGLFunctions();
    QOpenGLFramebufferObject readable(pickSize, QOpenGLFramebufferObject::CombinedDepthStencil);
    blitStencil(readable.handle());

    glBindFramebuffer(GL_FRAMEBUFFER, readable.handle());
    passes.stencil = stencilPicture(readStencil());
    passes.shell = outlineThroughStencil(GL_ALWAYS);
    passes.band = outlineThroughStencil(GL_NOTEQUAL);
    passes.pick = readPickImage();
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

// A multisampled buffer cannot be read directly; the blit keeps one sample
// of each pixel.
void PictureWidget::blitStencil(GLuint target)
{
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, defaultFramebufferObject());
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl.glBlitFramebuffer(0, 0, pickSize.width(), pickSize.height(), 0, 0, pickSize.width(),
                         pickSize.height(), GL_STENCIL_BUFFER_BIT, GL_NEAREST);
}

// Draws the selected object's outline on black over the frame's stencil, as
// the frame's outline step does (depth test off, stencil writes off).
QImage PictureWidget::outlineThroughStencil(GLenum stencilFunction)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glStencilMask(0x00);
    glStencilFunc(stencilFunction, 1, 0xFF);
    glDisable(GL_DEPTH_TEST);
    (houseSelected ? houseOutline : treeOutline)->draw(projViewMatrix);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    return readColor();
}

// QImage pads its rows to 4 bytes, as GL's default pack alignment does, so
// one read fills the image row for row.
QImage PictureWidget::readStencil()
{
    QImage rows(pickSize, QImage::Format_Grayscale8);
    glReadPixels(0, 0, rows.width(), rows.height(), GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                 rows.bits());
    return fromGlRows(rows);
}

QImage PictureWidget::readColor()
{
    QImage rows(pickSize, QImage::Format_RGBA8888);
    glReadPixels(0, 0, rows.width(), rows.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.bits());
    return fromGlRows(rows).convertToFormat(QImage::Format_RGB888);
}

// The frame's pick pass, over the whole window instead of one pixel.
QImage PictureWidget::readPickImage()
{
    drawPickImage(QRect(QPoint(0, 0), pickSize));
    const QImage image = readColor();
    endPickPass();
    return image;
}

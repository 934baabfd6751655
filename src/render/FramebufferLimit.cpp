/*
 * Tells whether a window of a given size can be drawn, trying the cheapest answer first. Sizes up
 * to the guaranteed side pass unasked; a larger one gets a temporary context, whose limits are
 * compared before any framebuffer of that size is made, cleared, resolved and read back. The
 * helpers query whichever context is current, so shortfall() makes its own current before calling
 * them.
 */
#include "render/FramebufferLimit.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <algorithm>

namespace {

int largestSide(QOpenGLFunctions &gl)
{
    GLint textureSide = 0;
    GLint renderbufferSide = 0;
    GLint viewport[2] = {};
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSide);
    gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSide);
    gl.glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // One number has to bound both width and height, so the tightest limit counts: sides of 16384
    // with a viewport of 16384 by 8192 give 8192.
    return std::min({textureSide, renderbufferSide, viewport[0], viewport[1]});
}

// Made as Qt makes the window's two, both at once, and tried: a clear of
// the multisampled one must reach the far corner of the one it is resolved
// into. A driver short of memory may report both complete and draw nothing.
bool drawsAndResolves(QOpenGLFunctions &gl, const QSize &deviceSize, const QSurfaceFormat &format)
{
    QOpenGLFramebufferObjectFormat drawnFormat;
    drawnFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    drawnFormat.setSamples(format.samples());
    QOpenGLFramebufferObject drawn(deviceSize, drawnFormat);
    QOpenGLFramebufferObject resolved(deviceSize);
    if (!drawn.bind())
        return false;
    gl.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    const QRect whole(QPoint(0, 0), deviceSize);
    QOpenGLFramebufferObject::blitFramebuffer(&resolved, whole, &drawn, whole);
    if (!resolved.bind())
        return false;
    GLubyte corner[4] = {};
    // The farthest pixel, (1999, 1499) for 2000 by 1500. Should the read fail, the zeros stay in
    // place and the test for green below fails with it.
    gl.glReadPixels(deviceSize.width() - 1, deviceSize.height() - 1, 1, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, corner);
    QOpenGLFramebufferObject::bindDefault();
    return corner[0] == 0 && corner[1] == 255 && corner[2] == 0;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

} // namespace

QString FramebufferLimit::shortfall(const QSize &deviceSize, const QSurfaceFormat &format)
{
    if (std::max(deviceSize.width(), deviceSize.height()) <= guaranteedSide)
        return QString();
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface))
        return QString();
    QString problem;
    const int largest = largestSide(*context.functions());
    if (std::max(deviceSize.width(), deviceSize.height()) > largest)
        problem = QCoreApplication::translate(
                      "FramebufferLimit",
                      "%1 device pixels are more than this OpenGL draws (%2 on a side)")
                      .arg(sizeText(deviceSize))
                      .arg(largest);
    else if (!drawsAndResolves(*context.functions(), deviceSize, format))
        problem = QCoreApplication::translate(
                      "FramebufferLimit", "OpenGL could not make a framebuffer of %1 device pixels")
                      .arg(sizeText(deviceSize));
    // The trial framebuffers are gone by now, destroyed while their context was still current. No
    // context is current afterwards, so a caller that had one must make it current again.
    context.doneCurrent();
    return problem;
}

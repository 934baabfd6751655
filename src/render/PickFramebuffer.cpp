/*
 * Renders into an off-screen colour and depth target and reads one pixel back to the CPU. resize()
 * has to run first with a context current, since it fetches the GL functions and builds the target
 * that read() draws into. The framebuffer name doubles as the mark that all three GL objects
 * exist, and the completeness flag decides whether read() touches GL at all. After release(),
 * resize() can build everything again.
 */
#include "render/PickFramebuffer.h"

#include <QDebug>
#include <QOpenGLContext>

void PickFramebuffer::resize(const QSize &size)
{
    // An incomplete target also has a nonzero name, so it is not tried again until the size
    // changes or release() runs.
    if (size == targetSize && framebuffer != 0)
        return;
    gl = QOpenGLContext::currentContext()->functions();
    destroy();
    targetSize = size;
    create();
}

void PickFramebuffer::release()
{
    if (gl)
        destroy();
    // The empty size goes with the zeroed names, so size() reports no target until the next
    // resize().
    targetSize = QSize();
    gl = nullptr;
}

void PickFramebuffer::create()
{
    // Made with the frame's own bindings kept: the frame draws on after it.
    GLint framebufferBound = 0, textureBound = 0, renderbufferBound = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBound);
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureBound);
    gl->glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbufferBound);

    gl->glGenTextures(1, &colorTexture);
    gl->glBindTexture(GL_TEXTURE_2D, colorTexture);
    // The null data pointer allocates storage and leaves the texels undefined; read() clears the
    // pixel it needs before drawing.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, targetSize.width(), targetSize.height(), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
    gl->glGenRenderbuffers(1, &depthRenderbuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetSize.width(),
                              targetSize.height());
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture,
                               0);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthRenderbuffer);
    complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        qDebug().noquote() << "Frame buffer object is incomplete";

    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebufferBound));
    gl->glBindTexture(GL_TEXTURE_2D, GLuint(textureBound));
    gl->glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbufferBound));
}

void PickFramebuffer::destroy()
{
    if (framebuffer == 0)
        return;
    // Deleting needs the context current, as the names mean nothing outside it and its share
    // group.
    gl->glDeleteFramebuffers(1, &framebuffer);
    gl->glDeleteRenderbuffers(1, &depthRenderbuffer);
    gl->glDeleteTextures(1, &colorTexture);
    framebuffer = depthRenderbuffer = colorTexture = 0;
    complete = false;
}

PickFramebuffer::Pixel PickFramebuffer::read(const QPoint &at, const std::function<void()> &draw,
                                             GLuint returnFramebuffer)
{
    Pixel pixel = {0, 0, 0};
    if (!complete)
        return pixel;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glViewport(0, 0, targetSize.width(), targetSize.height());
    // Only the pixel under the click is read, so only it is cleared and drawn.
    gl->glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom: in a target 600 pixels high, the top row is y = 599.
    gl->glScissor(at.x(), at.y(), 1, 1);
    GLfloat clearColor[4] = {};
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The clear obeys the scissor box and also the colour and depth write masks, so both masks
    // must be on here.
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Put back before draw() runs, so the callback sees the caller's clear colour.
    gl->glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    draw();
    gl->glDisable(GL_SCISSOR_TEST);
    // The pack alignment pads only between rows, so one pixel's three bytes
    // land as they are under any alignment.
    gl->glReadPixels(at.x(), at.y(), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    // Must follow glReadPixels, which reads from the framebuffer bound at that moment.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, returnFramebuffer);
    return pixel;
}

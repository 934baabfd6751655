#pragma once

#include <QOpenGLFunctions>
#include <QPoint>
#include <QSize>
#include <array>
#include <functional>

// The off-screen target of the colour-coded pick image: an RGB colour
// texture and a depth renderbuffer, single-sampled so that every pixel holds
// exactly one object's colour or black. Sized in device pixels.
class PickFramebuffer
{
public:
    using Pixel = std::array<unsigned char, 3>;

    // Need the context it is made on current. resize() makes the target
    // anew unless it already has `size`; an incomplete one says "Frame
    // buffer object is incomplete" on the debug output and reads nothing.
    void resize(const QSize &size);
    void release();
    bool isComplete() const { return complete; }
    const QSize &size() const { return targetSize; }
    GLuint handle() const { return framebuffer; }

    // Draws the pick image with `draw` where it covers `at` and returns the
    // colour there, black where the target is incomplete. Binds
    // `returnFramebuffer` again afterwards and leaves the viewport at the
    // target's size, which is the frame's.
    Pixel read(const QPoint &at, const std::function<void()> &draw, GLuint returnFramebuffer);

private:
    void create();
    void destroy();

    QOpenGLFunctions *gl = nullptr;
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;
    GLuint depthRenderbuffer = 0;
    QSize targetSize;
    bool complete = false;
};

#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QRect>
#include <QSize>
#include <QVector3D>
#include <array>
#include <functional>
#include <memory>

// The selected object's outline found in screen space: its silhouette drawn
// into a mask, each pixel's nearest silhouette pixel found by jump flooding,
// and a band drawn where that distance lies between 0 and the width. The band
// is as wide in pixels at any distance and on any shape, and its cost per
// pixel grows with the number of rounds, log2 of the width, not with the
// width itself.
class ScreenSpaceOutline
{
public:
    // What draw() shows of the flood.
    enum class Show
    {
        Band,
        // The distance to the silhouette as grey: black on it, white from
        // the band's soft edge on, where the flood's region may end.
        Distance,
        Mask
    };

    ScreenSpaceOutline();
    ~ScreenSpaceOutline();

    // Needs the context current; makes the programs and the screen quad. The
    // textures follow the frame's size when flooded.
    void createGl();
    void releaseGl();

    // The rounds of a flood that reaches `width` device pixels and the pixel
    // of soft edge beyond: steps of 2^(rounds-1) down to 1 reach 2^rounds - 1.
    static int rounds(float width);

    // Draws the silhouette with `drawSilhouette` (opaque white, any program)
    // into the mask at the size of the current viewport and floods it for a
    // band `width` device pixels wide. Only the pixels of `silhouetteBounds`
    // (device pixels of the viewport, where the silhouette can lie) and of
    // the band round them are worked on; the rest count as empty. Leaves the framebuffer
    // binding, the viewport and the scissor test as it found them.
    void flood(const std::function<void()> &drawSilhouette, const QRect &silhouetteBounds,
               float width);
    // Draws what the last flood found over the current framebuffer, in
    // `color` for the band; the caller sets the stencil and scissor tests.
    void draw(Show show, const QVector3D &color);

private:
    struct Target
    {
        GLuint texture = 0;
        GLuint framebuffer = 0;
    };

    void matchSize(const QSize &size);
    void createTargets(const QSize &size);
    void deleteTargets();
    Target createTarget(GLenum internalFormat, GLenum format, GLenum type, const QSize &size);
    void drawMask(const std::function<void()> &drawSilhouette);
    void seed();
    void step(int stepLength);
    void drawScreenQuad(QOpenGLShaderProgram &program);
    void setRegion(QOpenGLShaderProgram &program);
    void drawBandWithinRegion();

    QOpenGLFunctions *gl = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> seedProgram;
    std::unique_ptr<QOpenGLShaderProgram> stepProgram;
    std::unique_ptr<QOpenGLShaderProgram> bandProgram;
    QOpenGLBuffer screenQuad;
    // targets[0] is the mask; 1 and 2 take turns holding the nearest pixels.
    std::array<Target, 3> targets;
    int result = 1;
    QSize targetSize;
    // The part of the targets the last flood worked on, in device pixels.
    QRect region;
    float floodedWidth = 0.0f;
};

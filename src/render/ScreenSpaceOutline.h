#pragma once

#include "render/ScreenTriangle.h"

#include <QMatrix4x4>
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
// width itself. The mask and the flood reach a margin of the band's width
// beyond the window on every side, so that the part of a silhouette just
// outside the window still draws its band inside it.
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

    // The object whose outline is found, as the flood asks for it: drawn in
    // opaque white (any program) through `projView`, and the box of device
    // pixels it covers through `projView` in a target of `size`.
    struct Silhouette
    {
        std::function<void(const QMatrix4x4 &projView)> draw;
        std::function<QRect(const QMatrix4x4 &projView, const QSize &size)> bounds;
    };

    ScreenSpaceOutline();
    ~ScreenSpaceOutline();

    // Needs the context current; makes the programs, which draw `triangle`.
    // The textures follow the frame's size when flooded.
    void createGl(ScreenTriangle *triangle);
    void releaseGl();

    // The rounds of a flood that reaches `width` device pixels and the pixel
    // of soft edge beyond: steps of 2^(rounds-1) down to 1 reach 2^rounds - 1.
    static int rounds(float width);
    // How far beyond the window, in device pixels, a band `width` device
    // pixels wide reaches from a silhouette pixel: the width and its soft edge.
    static int margin(float width);

    // Draws the silhouette seen through `projView` into the mask, the current
    // viewport widened by the band's margin on every side, and floods it for
    // a band `width` device pixels wide. Only the pixels of the silhouette's
    // box and of the band round them are worked on; the rest count as empty.
    // Leaves the state it changes as it found it.
    void flood(const Silhouette &silhouette, const QMatrix4x4 &projView, float width);
    // Draws what the last flood found over the current framebuffer and
    // viewport, in `color` for the band; the caller sets the stencil and
    // scissor tests. Draws nothing where the targets could not be made.
    void draw(Show show, const QVector3D &color);

private:
    struct Target
    {
        GLuint texture = 0;
        GLuint framebuffer = 0;
    };

    // A program with the uniform locations it is given, looked up once.
    struct Pass
    {
        std::unique_ptr<QOpenGLShaderProgram> program;
        int step = -1;
        int regionStart = -1;
        int regionEnd = -1;
        int offset = -1;
        int width = -1;
        int greyDistance = -1;
        int color = -1;
        int show = -1;
    };

    static Pass newPass(const QString &fragmentShader);
    static QMatrix4x4 widening(const QSize &window, int margin);
    void matchSize(const QSize &size);
    void createTargets(const QSize &size);
    void deleteTargets();
    Target createTarget(GLenum internalFormat, GLenum format, GLenum type, const QSize &size);
    void drawMask(const Silhouette &silhouette, const QMatrix4x4 &widened);
    void seed();
    void step(int stepLength);
    void drawScreenTriangle(QOpenGLShaderProgram &program);
    void setRegion(const Pass &pass);
    void drawBandWithinRegion();

    QOpenGLFunctions *gl = nullptr;
    Pass seedPass;
    Pass stepPass;
    Pass bandPass;
    ScreenTriangle *screenTriangle = nullptr;
    // The silhouette, and each pixel's nearest silhouette pixel: the two
    // position targets take turns, one read while the other is written.
    Target mask;
    std::array<Target, 2> nearest;
    bool targetsComplete = false;
    // Which of `nearest` holds the last round's positions.
    int result = 0;
    QSize targetSize;
    // The targets' margin beyond the window on each side, in device pixels,
    // and the largest side the driver gives a texture and a viewport.
    int targetMargin = 0;
    GLint largestTarget = 0;
    // From the framebuffer's pixels to the targets' as the band is drawn.
    QPoint drawnOffset;
    // The part of the targets the last flood worked on, in their pixels.
    QRect region;
    float floodedWidth = 0.0f;
};

#pragma once

#include "render/OutlineStyle.h"
#include "render/SceneObjects.h"
#include "render/ScreenSpaceOutline.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <functional>
#include <vector>

class OutlineObject;
class PassTimer;
class ShapedLabel;
class TextLabel;

// The steps a frame is drawn in. The window's frame, its views of single
// passes and the pictures of how a frame is built all draw through these, so
// that each shows what the frame really does.
//
// What every pass (these steps, the views' passes, the screen-space outline,
// the pick framebuffer's read) finds and leaves as it found it: the depth
// test on (less, writing), the stencil test on with "always, 1" and
// keep/replace/replace, blending on with the frame's factors, no scissor
// test, multisampling on, colour writes on, the frame's framebuffer,
// viewport and clear colour, texture unit 0 active, the window's vertex
// array, and the default program out of pick mode. The stencil write mask
// is 0x00 once drawObjects() has run, and stays so. What no pass relies on:
// which program, buffer or texture is bound, since every draw binds its own.
class FramePasses
{
public:
    // What the passes draw, the built-in scene or a model alike; all of it
    // belongs to the window.
    struct Scene
    {
        SceneObjects *objects = nullptr;
        // The outline program's colour, which the screen-space band takes too.
        const OutlineObject *outline = nullptr;
        ScreenSpaceOutline *screenSpaceOutline = nullptr;
        std::vector<TextLabel *> labels;
        // Drawn from the run-time glyph fields, after the baked ones.
        std::vector<ShapedLabel *> shapedLabels;
        QOpenGLShaderProgram *fontProgram = nullptr;
    };

    enum class Labels
    {
        Coverage,
        DistanceField
    };

    FramePasses() = default;
    // Needs the scene's context current; looks up the fonts' switch.
    explicit FramePasses(const Scene &scene);

    // Times the objects, the labels and the outline on the GPU while the
    // timer runs; none by default.
    void setTimer(PassTimer *timer) { this->timer = timer; }

    // The objects, the labels, and the selected object's band on top. The
    // selected object is one of the scene's, counted from 0.
    void drawFrame(const QMatrix4x4 &projView, int selected, Labels labels,
                   const OutlineStyle &style = OutlineStyle());
    // The ground and the other objects leave the stencil buffer as it is; the
    // selected object, drawn last, writes 1 over its whole silhouette, hidden
    // parts included. Leaves the stencil write mask at 0x00.
    void drawObjects(const QMatrix4x4 &projView, int selected);
    void drawLabels(const QMatrix4x4 &projView, Labels labels);
    // The selected object's shell in flat orange, in front of everything,
    // where the stencil holds a value that passes `stencilFunction` against 1.
    void drawShell(const QMatrix4x4 &projView, int selected, GLenum stencilFunction);
    // One of the screen-space outline's steps for the selected object, in
    // front of everything, where the stencil passes `stencilFunction`
    // against 1; `width` in device pixels.
    void drawScreenSpaceOutline(const QMatrix4x4 &projView, int selected, float width,
                                ScreenSpaceOutline::Show show, GLenum stencilFunction);
    // Each selectable object in its own colour: the house pure red and the
    // tree pure green, a model's objects their numbers plus one in 24 bits.
    void drawPickColours(const QMatrix4x4 &projView);
    // The object that a pixel of the pick image shows, or -1 for none.
    int objectOf(const SceneObjects::PickPixel &pixel) const;

    // Where a split frame's right half starts: the pixel column of the
    // current viewport through the middle of the selected object's projected
    // box, so that each method outlines half of the same object; the middle
    // of the viewport when the object is out of sight. Each half keeps at
    // least one column.
    int splitColumn(const QMatrix4x4 &projView, int selected) const;
    // Draws `left` on the viewport's columns before `column` and `right` on
    // the rest, timed as the frame's one outline pass.
    void drawSplit(int column, const std::function<void()> &left,
                   const std::function<void()> &right);

private:
    void drawBand(const QMatrix4x4 &projView, int selected, OutlineMethod method, float width);
    void drawSplitBands(const QMatrix4x4 &projView, int selected, float width);
    void drawLabelsAsField(const QMatrix4x4 &projView);
    void drawEachLabel(const QMatrix4x4 &projView);

    Scene scene;
    QOpenGLFunctions *gl = nullptr;
    PassTimer *timer = nullptr;
    int showDistanceFieldLocation = -1;
};

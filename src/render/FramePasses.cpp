#include "render/FramePasses.h"

#include "geometry/OutlineObject.h"
#include "render/PassTimer.h"
#include "text/ShapedLabel.h"
#include "text/TextLabel.h"

#include <QOpenGLContext>

FramePasses::FramePasses(const Scene &scene)
    : scene(scene), gl(QOpenGLContext::currentContext()->functions()),
      showDistanceFieldLocation(scene.fontProgram->uniformLocation("uShowDistanceField"))
{
}

void FramePasses::drawFrame(const QMatrix4x4 &projView, int selected, Labels labels,
                            const OutlineStyle &style)
{
    drawObjects(projView, selected);
    drawLabels(projView, labels);
    if (style.split)
        drawSplitBands(projView, selected, style.deviceWidth());
    else
        drawBand(projView, selected, style.method, style.deviceWidth());
}

void FramePasses::drawBand(const QMatrix4x4 &projView, int selected, OutlineMethod method,
                           float width)
{
    if (method == OutlineMethod::Shell)
        drawShell(projView, selected, GL_NOTEQUAL);
    else
        drawScreenSpaceOutline(projView, selected, width, ScreenSpaceOutline::Show::Band,
                               GL_NOTEQUAL);
}

// The left half gets the shell's band, the right half the screen-space one.
void FramePasses::drawSplitBands(const QMatrix4x4 &projView, int selected, float width)
{
    drawSplit(
        splitColumn(projView, selected), [&] { drawShell(projView, selected, GL_NOTEQUAL); },
        [&] {
            drawScreenSpaceOutline(projView, selected, width, ScreenSpaceOutline::Show::Band,
                                   GL_NOTEQUAL);
        });
}

int FramePasses::splitColumn(const QMatrix4x4 &projView, int selected) const
{
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const QRect box =
        scene.objects->coveredPixels(projView, selected, QSize(viewport[2], viewport[3]));
    const int middle = box.isEmpty() ? viewport[2] / 2 : box.left() + box.width() / 2;
    return viewport[0] + qBound(1, middle, qMax(1, viewport[2] - 1));
}

// Both halves are one outline pass, timed as one.
void FramePasses::drawSplit(int column, const std::function<void()> &left,
                            const std::function<void()> &right)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Outline);
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(viewport[0], viewport[1], column - viewport[0], viewport[3]);
    left();
    gl->glScissor(column, viewport[1], viewport[0] + viewport[2] - column, viewport[3]);
    right();
    gl->glDisable(GL_SCISSOR_TEST);
}

void FramePasses::drawObjects(const QMatrix4x4 &projView, int selected)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Objects);
    gl->glStencilMask(0x00);
    scene.objects->drawUnselected(projView, selected);

    gl->glStencilMask(0xFF);
    scene.objects->drawSelected(projView, selected);
    gl->glStencilMask(0x00);
}

// The labels never write the stencil buffer: drawObjects() left its write
// mask at 0x00.
void FramePasses::drawLabels(const QMatrix4x4 &projView, Labels labels)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Labels);
    if (labels == Labels::DistanceField && scene.fontProgram->bind()) {
        scene.fontProgram->setUniformValue(showDistanceFieldLocation, true);
        drawLabelsAsField(projView);
        scene.fontProgram->bind();
        scene.fontProgram->setUniformValue(showDistanceFieldLocation, false);
        return;
    }
    drawEachLabel(projView);
}

// Each glyph's quad is drawn whole, and neighbouring quads overlap. The
// quads are first cleared to black together, then combined by the larger
// field, which is the field of the glyphs together. They write no depth:
// quads in one plane would otherwise hide each other by rounding.
void FramePasses::drawLabelsAsField(const QMatrix4x4 &projView)
{
    gl->glDepthMask(GL_FALSE);
    // With the frame's blend factors an opaque source minus nothing of the
    // destination is below zero: black, and alpha 0 until the maximum.
    gl->glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
    drawEachLabel(projView);
    gl->glBlendEquation(GL_MAX);
    drawEachLabel(projView);
    gl->glBlendEquation(GL_FUNC_ADD);
    gl->glDepthMask(GL_TRUE);
}

void FramePasses::drawEachLabel(const QMatrix4x4 &projView)
{
    for (TextLabel *label : scene.labels)
        label->draw(projView);
    for (ShapedLabel *label : scene.shapedLabels)
        label->draw(projView);
}

void FramePasses::drawShell(const QMatrix4x4 &projView, int selected, GLenum stencilFunction)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Outline);
    gl->glStencilFunc(stencilFunction, 1, 0xFF);
    gl->glDisable(GL_DEPTH_TEST);
    scene.objects->drawShell(projView, selected);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
}

void FramePasses::drawScreenSpaceOutline(const QMatrix4x4 &projView, int selected, float width,
                                         ScreenSpaceOutline::Show show, GLenum stencilFunction)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Outline);
    const ScreenSpaceOutline::Silhouette silhouette = {
        [&](const QMatrix4x4 &toClip) { scene.objects->drawSilhouette(toClip, selected); },
        [&](const QMatrix4x4 &toClip, const QSize &size) {
            return scene.objects->coveredPixels(toClip, selected, size);
        }};
    scene.screenSpaceOutline->flood(silhouette, projView, width);
    gl->glStencilFunc(stencilFunction, 1, 0xFF);
    // Every outline shares the program that holds the outline colour.
    scene.screenSpaceOutline->draw(show, scene.outline->color);
    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
}

void FramePasses::drawPickColours(const QMatrix4x4 &projView)
{
    scene.objects->drawPickColours(projView);
}

int FramePasses::objectOf(const SceneObjects::PickPixel &pixel) const
{
    return scene.objects->objectOf(pixel);
}

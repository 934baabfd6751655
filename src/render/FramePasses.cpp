#include "render/FramePasses.h"

#include "geometry/OutlineObject.h"
#include "geometry/TexturedObject.h"
#include "render/PassTimer.h"
#include "text/TextLabel.h"

#include <QOpenGLContext>

FramePasses::FramePasses(const Scene &scene)
    : scene(scene), gl(QOpenGLContext::currentContext()->functions()),
      pickColorLocation(scene.defaultProgram->uniformLocation("uPickColor")),
      clickLocation(scene.defaultProgram->uniformLocation("uClick")),
      showDistanceFieldLocation(scene.fontProgram->uniformLocation("uShowDistanceField"))
{
}

void FramePasses::drawFrame(const QMatrix4x4 &projView, bool houseSelected, Labels labels,
                            const OutlineStyle &style)
{
    drawObjects(projView, houseSelected);
    drawLabels(projView, labels);
    if (style.split)
        drawSplitBands(projView, houseSelected, style.deviceWidth());
    else
        drawBand(projView, houseSelected, style.method, style.deviceWidth());
}

void FramePasses::drawBand(const QMatrix4x4 &projView, bool houseSelected, OutlineMethod method,
                           float width)
{
    if (method == OutlineMethod::Shell)
        drawShell(projView, houseSelected, GL_NOTEQUAL);
    else
        drawScreenSpaceOutline(projView, houseSelected, width, ScreenSpaceOutline::Show::Band,
                               GL_NOTEQUAL);
}

// The left half gets the shell's band, the right half the screen-space one.
void FramePasses::drawSplitBands(const QMatrix4x4 &projView, bool houseSelected, float width)
{
    drawSplit(
        splitColumn(projView, houseSelected),
        [&] { drawShell(projView, houseSelected, GL_NOTEQUAL); },
        [&] {
            drawScreenSpaceOutline(projView, houseSelected, width, ScreenSpaceOutline::Show::Band,
                                   GL_NOTEQUAL);
        });
}

int FramePasses::splitColumn(const QMatrix4x4 &projView, bool houseSelected) const
{
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const TexturedObject *selected = houseSelected ? scene.house : scene.tree;
    const QRect box = selected->coveredPixels(projView, QSize(viewport[2], viewport[3]));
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

void FramePasses::drawObjects(const QMatrix4x4 &projView, bool houseSelected)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Objects);
    gl->glStencilMask(0x00);
    scene.ground->draw(projView);
    (houseSelected ? scene.tree : scene.house)->draw(projView);

    gl->glStencilMask(0xFF);
    (houseSelected ? scene.house : scene.tree)->draw(projView);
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
}

void FramePasses::drawShell(const QMatrix4x4 &projView, bool houseSelected, GLenum stencilFunction)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Outline);
    gl->glStencilFunc(stencilFunction, 1, 0xFF);
    gl->glDisable(GL_DEPTH_TEST);
    (houseSelected ? scene.houseOutline : scene.treeOutline)->draw(projView);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
}

void FramePasses::drawScreenSpaceOutline(const QMatrix4x4 &projView, bool houseSelected,
                                         float width, ScreenSpaceOutline::Show show,
                                         GLenum stencilFunction)
{
    const PassTimer::Scope timed(timer, PassTimer::Pass::Outline);
    TexturedObject *selected = houseSelected ? scene.house : scene.tree;
    const ScreenSpaceOutline::Silhouette silhouette = {
        [&](const QMatrix4x4 &toClip) {
            drawInPickColour(selected, toClip, QVector3D(1.0f, 1.0f, 1.0f));
        },
        [&](const QMatrix4x4 &toClip, const QSize &size) {
            return selected->coveredPixels(toClip, size);
        }};
    scene.screenSpaceOutline->flood(silhouette, projView, width);
    gl->glStencilFunc(stencilFunction, 1, 0xFF);
    // Both outline objects share the program that holds the outline colour.
    scene.screenSpaceOutline->draw(show, scene.houseOutline->color);
    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
}

void FramePasses::drawPickColours(const QMatrix4x4 &projView)
{
    drawInPickColour(scene.house, projView, QVector3D(1.0f, 0.0f, 0.0f));
    drawInPickColour(scene.tree, projView, QVector3D(0.0f, 1.0f, 0.0f));
}

// The object in one flat colour at alpha 1, which blending keeps exact.
void FramePasses::drawInPickColour(TexturedObject *object, const QMatrix4x4 &projView,
                                   const QVector3D &colour)
{
    QOpenGLShaderProgram &program = *scene.defaultProgram;
    program.bind();
    program.setUniformValue(clickLocation, 1);
    program.setUniformValue(pickColorLocation, colour);
    object->draw(projView);
    program.bind();
    program.setUniformValue(clickLocation, 0);
}

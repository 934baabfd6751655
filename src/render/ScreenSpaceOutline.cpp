#include "render/ScreenSpaceOutline.h"

#include "gpu/VertexAttribute.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QtMath>

namespace {

// Every pass feeds the screen triangle's corners to this location.
constexpr int positionLocation = 0;

// The units the programs read their textures from; the drawables texture
// from unit 0, which is left active.
constexpr int maskUnit = 0;
constexpr int nearestUnit = 1;

// Samplers keep their texture units for the program's life.
void setSampler(QOpenGLShaderProgram &program, const char *name, int unit)
{
    if (program.bind())
        program.setUniformValue(name, unit);
}

} // namespace

ScreenSpaceOutline::ScreenSpaceOutline() = default;

ScreenSpaceOutline::~ScreenSpaceOutline() = default;

ScreenSpaceOutline::Pass ScreenSpaceOutline::newPass(const QString &fragmentShader)
{
    Pass pass;
    pass.program = std::make_unique<QOpenGLShaderProgram>();
    QOpenGLShaderProgram &program = *pass.program;
    program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/screenspace.vert");
    program.addShaderFromSourceFile(QOpenGLShader::Fragment, fragmentShader);
    program.bindAttributeLocation("aPosition", positionLocation);
    program.link();
    pass.step = program.uniformLocation("uStep");
    pass.regionStart = program.uniformLocation("uRegionStart");
    pass.regionEnd = program.uniformLocation("uRegionEnd");
    pass.offset = program.uniformLocation("uOffset");
    pass.width = program.uniformLocation("uWidth");
    pass.greyDistance = program.uniformLocation("uGreyDistance");
    pass.color = program.uniformLocation("uColor");
    pass.show = program.uniformLocation("uShow");
    return pass;
}

void ScreenSpaceOutline::createGl(ScreenTriangle *triangle)
{
    screenTriangle = triangle;
    gl = QOpenGLContext::currentContext()->functions();
    // The targets are textures drawn through a viewport of their size.
    GLint textureSide = 0;
    GLint viewportSides[2] = {};
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSide);
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportSides);
    largestTarget = qMin(textureSide, qMin(viewportSides[0], viewportSides[1]));
    seedPass = newPass(":/Assets/Shaders/jumpflood_seed.frag");
    stepPass = newPass(":/Assets/Shaders/jumpflood_step.frag");
    bandPass = newPass(":/Assets/Shaders/jumpflood_band.frag");
    // The seed and step passes read one texture each, from unit 0, the
    // active one.
    setSampler(*seedPass.program, "uMask", 0);
    setSampler(*stepPass.program, "uNearest", 0);
    setSampler(*bandPass.program, "uMask", maskUnit);
    setSampler(*bandPass.program, "uNearest", nearestUnit);
}

void ScreenSpaceOutline::releaseGl()
{
    if (!gl)
        return;
    deleteTargets();
    screenTriangle = nullptr;
    seedPass = Pass();
    stepPass = Pass();
    bandPass = Pass();
    gl = nullptr;
}

int ScreenSpaceOutline::rounds(float width)
{
    const float reach = qMax(width, 0.0f) + 1.0f;
    return qMax(1, qCeil(std::log2(reach + 1.0f)));
}

int ScreenSpaceOutline::margin(float width)
{
    return qCeil(qMax(width, 0.0f)) + 1;
}

// Clip space of a window of `window` pixels shrunk into the middle of a
// target `margin` pixels larger on every side: drawn over the whole target,
// the window's pixels land `margin` pixels in, and what lies just beyond
// the window lands in the margin.
QMatrix4x4 ScreenSpaceOutline::widening(const QSize &window, int margin)
{
    QMatrix4x4 widening;
    widening.scale(float(window.width()) / float(window.width() + 2 * margin),
                   float(window.height()) / float(window.height() + 2 * margin));
    return widening;
}

void ScreenSpaceOutline::flood(const Silhouette &silhouette, const QMatrix4x4 &projView,
                               float width)
{
    GLint framebuffer = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const bool scissored = gl->glIsEnabled(GL_SCISSOR_TEST);
    const bool blended = gl->glIsEnabled(GL_BLEND);
    GLint scissorBox[4] = {};
    gl->glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    GLfloat clearColor[4] = {};
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);

    const QSize window(viewport[2], viewport[3]);
    // A window as large as the driver's largest target leaves less room
    // around it; the band then ends a little short beyond its edge.
    const int room = (largestTarget - qMax(window.width(), window.height())) / 2;
    targetMargin = qBound(0, margin(width), room);
    matchSize(window + QSize(2 * targetMargin, 2 * targetMargin));
    floodedWidth = width;
    region = QRect();
    if (targetsComplete) {
        const QMatrix4x4 widened = widening(window, targetMargin) * projView;
        // A silhouette pixel's position reaches a pixel by steps that stay
        // within the box the two span, so the region needs to hold the band
        // and no more.
        const int reach = margin(width);
        region = silhouette.bounds(widened, targetSize)
                     .adjusted(-reach, -reach, reach, reach)
                     .intersected(QRect(QPoint(0, 0), targetSize));
        // Every pass works on the region alone, whatever part of the frame
        // the caller's scissor keeps.
        gl->glViewport(0, 0, targetSize.width(), targetSize.height());
        gl->glEnable(GL_SCISSOR_TEST);
        gl->glScissor(region.x(), region.y(), region.width(), region.height());
        drawMask(silhouette, widened);
        // The passes write positions, which blending would mix.
        gl->glDisable(GL_BLEND);
        seed();
        for (int stepLength = 1 << (rounds(width) - 1); stepLength >= 1; stepLength /= 2)
            step(stepLength);
    }

    if (blended)
        gl->glEnable(GL_BLEND);
    gl->glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    gl->glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissored)
        gl->glDisable(GL_SCISSOR_TEST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ScreenSpaceOutline::draw(Show show, const QVector3D &color)
{
    if (!targetsComplete || region.isEmpty() || !bandPass.program->bind())
        return;
    gl->glActiveTexture(GL_TEXTURE0 + nearestUnit);
    gl->glBindTexture(GL_TEXTURE_2D, nearest[result].texture);
    gl->glActiveTexture(GL_TEXTURE0 + maskUnit);
    gl->glBindTexture(GL_TEXTURE_2D, mask.texture);
    QOpenGLShaderProgram &program = *bandPass.program;
    program.setUniformValue(bandPass.width, floodedWidth);
    program.setUniformValue(bandPass.greyDistance, floodedWidth + 1.0f);
    program.setUniformValue(bandPass.color, color);
    program.setUniformValue(bandPass.show, int(show));
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    // The window's pixels lie `targetMargin` into the targets, wherever the
    // viewport starts.
    drawnOffset = QPoint(targetMargin - viewport[0], targetMargin - viewport[1]);
    program.setUniformValue(bandPass.offset, drawnOffset);
    setRegion(bandPass);
    const bool depthTested = gl->glIsEnabled(GL_DEPTH_TEST);
    gl->glDisable(GL_DEPTH_TEST);
    if (show == Show::Band)
        drawBandWithinRegion();
    else
        drawScreenTriangle(program);
    if (depthTested)
        gl->glEnable(GL_DEPTH_TEST);
}

// The band lies within the region, so the pixels outside it are not shaded:
// the scissor box becomes its part of the region, in the window's pixels,
// and is put back after.
void ScreenSpaceOutline::drawBandWithinRegion()
{
    QRect box = region.translated(-drawnOffset);
    const bool scissored = gl->glIsEnabled(GL_SCISSOR_TEST);
    GLint callers[4] = {};
    gl->glGetIntegerv(GL_SCISSOR_BOX, callers);
    if (scissored)
        box = box.intersected(QRect(callers[0], callers[1], callers[2], callers[3]));
    if (box.isEmpty())
        return;
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(box.x(), box.y(), box.width(), box.height());
    drawScreenTriangle(*bandPass.program);
    gl->glScissor(callers[0], callers[1], callers[2], callers[3]);
    if (!scissored)
        gl->glDisable(GL_SCISSOR_TEST);
}

void ScreenSpaceOutline::setRegion(const Pass &pass)
{
    pass.program->setUniformValue(pass.regionStart, QPoint(region.left(), region.top()));
    pass.program->setUniformValue(pass.regionEnd, QPoint(region.right() + 1, region.bottom() + 1));
}

// The textures are the frame's size in device pixels and the margin; a
// changed size, pixel ratio or width makes them again.
void ScreenSpaceOutline::matchSize(const QSize &size)
{
    if (size == targetSize && mask.texture)
        return;
    deleteTargets();
    createTargets(size);
}

void ScreenSpaceOutline::createTargets(const QSize &size)
{
    GLint textureBound = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureBound);
    targetSize = size;
    targetsComplete = true;
    mask = createTarget(GL_R8, GL_RED, GL_UNSIGNED_BYTE, size);
    // 16-bit integers hold every position of a texture OpenGL can make.
    for (Target &positions : nearest)
        positions = createTarget(GL_RG16I, GL_RG_INTEGER, GL_SHORT, size);
    gl->glBindTexture(GL_TEXTURE_2D, GLuint(textureBound));
}

void ScreenSpaceOutline::deleteTargets()
{
    for (Target *target : {&mask, &nearest[0], &nearest[1]}) {
        gl->glDeleteFramebuffers(1, &target->framebuffer);
        gl->glDeleteTextures(1, &target->texture);
        *target = Target();
    }
    targetSize = QSize();
    targetsComplete = false;
}

// Single-sampled and read texel by texel: nearest filtering, no mipmaps. A
// target that is incomplete would read as positions (0, 0), which are
// silhouette pixels: then no band is drawn at all.
ScreenSpaceOutline::Target ScreenSpaceOutline::createTarget(GLenum internalFormat, GLenum format,
                                                            GLenum type, const QSize &size)
{
    Target target;
    gl->glGenTextures(1, &target.texture);
    gl->glBindTexture(GL_TEXTURE_2D, target.texture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), size.width(), size.height(), 0,
                     format, type, nullptr);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLint framebufferBound = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBound);
    gl->glGenFramebuffers(1, &target.framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture,
                               0);
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        qDebug().noquote() << "Outline framebuffer is incomplete";
        targetsComplete = false;
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebufferBound));
    return target;
}

// The mask has no depth or stencil buffer, so every part of the silhouette
// lands in it, hidden parts included, as in the stencil buffer.
void ScreenSpaceOutline::drawMask(const Silhouette &silhouette, const QMatrix4x4 &widened)
{
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mask.framebuffer);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    silhouette.draw(widened);
}

void ScreenSpaceOutline::seed()
{
    result = 0;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, nearest[result].framebuffer);
    if (!seedPass.program->bind())
        return;
    gl->glBindTexture(GL_TEXTURE_2D, mask.texture);
    drawScreenTriangle(*seedPass.program);
}

// Reads the last result and writes the other buffer, which becomes the result.
void ScreenSpaceOutline::step(int stepLength)
{
    const int source = result;
    result = 1 - result;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, nearest[result].framebuffer);
    if (!stepPass.program->bind())
        return;
    gl->glBindTexture(GL_TEXTURE_2D, nearest[source].texture);
    stepPass.program->setUniformValue(stepPass.step, stepLength);
    setRegion(stepPass);
    drawScreenTriangle(*stepPass.program);
}

void ScreenSpaceOutline::drawScreenTriangle(QOpenGLShaderProgram &program)
{
    VertexAttribute::setBuffer(program, positionLocation, screenTriangle->corners(), 3);
    gl->glDrawArrays(GL_TRIANGLES, 0, ScreenTriangle::vertexCount);
}

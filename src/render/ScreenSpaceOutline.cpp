#include "render/ScreenSpaceOutline.h"

#include "gpu/VertexAttribute.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QtMath>

namespace {

// Every pass feeds the screen quad's corners to this location.
constexpr int positionLocation = 0;

std::unique_ptr<QOpenGLShaderProgram> newScreenProgram(const QString &fragmentShader)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    program->addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/screenspace.vert");
    program->addShaderFromSourceFile(QOpenGLShader::Fragment, fragmentShader);
    program->bindAttributeLocation("aPosition", positionLocation);
    program->link();
    return program;
}

// Samplers keep their texture units for the program's life.
void setSampler(QOpenGLShaderProgram &program, const char *name, int unit)
{
    if (program.bind())
        program.setUniformValue(name, unit);
}

// Two triangles over the whole of clip space.
constexpr float screenCorners[] = {
    -1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f,
};
constexpr int screenVertexCount = 6;

// The units the programs read their textures from; the drawables texture
// from unit 0, which is left active.
constexpr int maskUnit = 0;
constexpr int nearestUnit = 1;

} // namespace

ScreenSpaceOutline::ScreenSpaceOutline() : screenQuad(QOpenGLBuffer::VertexBuffer) {}

ScreenSpaceOutline::~ScreenSpaceOutline() = default;

void ScreenSpaceOutline::createGl()
{
    gl = QOpenGLContext::currentContext()->functions();
    seedProgram = newScreenProgram(":/Assets/Shaders/jumpflood_seed.frag");
    stepProgram = newScreenProgram(":/Assets/Shaders/jumpflood_step.frag");
    bandProgram = newScreenProgram(":/Assets/Shaders/jumpflood_band.frag");
    // The seed and step passes read one texture each, from unit 0, the
    // active one.
    setSampler(*seedProgram, "uMask", 0);
    setSampler(*stepProgram, "uNearest", 0);
    setSampler(*bandProgram, "uMask", maskUnit);
    setSampler(*bandProgram, "uNearest", nearestUnit);
    screenQuad.create();
    screenQuad.bind();
    screenQuad.allocate(screenCorners, sizeof(screenCorners));
    screenQuad.release();
}

void ScreenSpaceOutline::releaseGl()
{
    if (!gl)
        return;
    deleteTargets();
    screenQuad.destroy();
    seedProgram.reset();
    stepProgram.reset();
    bandProgram.reset();
    gl = nullptr;
}

int ScreenSpaceOutline::rounds(float width)
{
    const float reach = qMax(width, 0.0f) + 1.0f;
    return qMax(1, qCeil(std::log2(reach + 1.0f)));
}

void ScreenSpaceOutline::flood(const std::function<void()> &drawSilhouette,
                               const QRect &silhouetteBounds, float width)
{
    GLint framebuffer = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const bool scissored = gl->glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4] = {};
    gl->glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    matchSize(QSize(viewport[2], viewport[3]));
    floodedWidth = width;
    // A silhouette pixel's position reaches a pixel by steps that stay within
    // the box the two span, so the region needs to hold the band and no more.
    const int reach = qCeil(width) + 1;
    region = silhouetteBounds.adjusted(-reach, -reach, reach, reach)
                 .intersected(QRect(QPoint(0, 0), targetSize));

    // Every pass works on the region alone, whatever part of the frame the
    // caller's scissor keeps.
    gl->glViewport(0, 0, targetSize.width(), targetSize.height());
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(region.x(), region.y(), region.width(), region.height());
    drawMask(drawSilhouette);
    // The passes write positions, which blending would mix.
    gl->glDisable(GL_BLEND);
    seed();
    for (int stepLength = 1 << (rounds(width) - 1); stepLength >= 1; stepLength /= 2)
        step(stepLength);
    gl->glEnable(GL_BLEND);

    gl->glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissored)
        gl->glDisable(GL_SCISSOR_TEST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ScreenSpaceOutline::draw(Show show, const QVector3D &color)
{
    if (!targets[0].texture || !bandProgram->bind())
        return;
    gl->glActiveTexture(GL_TEXTURE0 + nearestUnit);
    gl->glBindTexture(GL_TEXTURE_2D, targets[result].texture);
    gl->glActiveTexture(GL_TEXTURE0 + maskUnit);
    gl->glBindTexture(GL_TEXTURE_2D, targets[0].texture);
    bandProgram->setUniformValue("uWidth", floodedWidth);
    bandProgram->setUniformValue("uGreyDistance", floodedWidth + 1.0f);
    bandProgram->setUniformValue("uColor", color);
    bandProgram->setUniformValue("uShow", int(show));
    setRegion(*bandProgram);
    gl->glDisable(GL_DEPTH_TEST);
    if (show == Show::Band)
        drawBandWithinRegion();
    else
        drawScreenQuad(*bandProgram);
    gl->glEnable(GL_DEPTH_TEST);
}

// The band lies within the region, so the pixels outside it are not shaded:
// the scissor box becomes its part of the region and is put back after.
void ScreenSpaceOutline::drawBandWithinRegion()
{
    QRect box = region;
    const bool scissored = gl->glIsEnabled(GL_SCISSOR_TEST);
    GLint callers[4] = {};
    gl->glGetIntegerv(GL_SCISSOR_BOX, callers);
    if (scissored)
        box = box.intersected(QRect(callers[0], callers[1], callers[2], callers[3]));
    if (box.isEmpty())
        return;
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(box.x(), box.y(), box.width(), box.height());
    drawScreenQuad(*bandProgram);
    gl->glScissor(callers[0], callers[1], callers[2], callers[3]);
    if (!scissored)
        gl->glDisable(GL_SCISSOR_TEST);
}

void ScreenSpaceOutline::setRegion(QOpenGLShaderProgram &program)
{
    program.setUniformValue("uRegionStart", QPoint(region.left(), region.top()));
    program.setUniformValue("uRegionEnd", QPoint(region.right() + 1, region.bottom() + 1));
}

// The textures are the frame's size in device pixels, as the pick
// framebuffer is; a changed size or pixel ratio makes them again.
void ScreenSpaceOutline::matchSize(const QSize &size)
{
    if (size == targetSize && targets[0].texture)
        return;
    deleteTargets();
    createTargets(size);
}

void ScreenSpaceOutline::createTargets(const QSize &size)
{
    targetSize = size;
    targets[0] = createTarget(GL_R8, GL_RED, GL_UNSIGNED_BYTE, size);
    // 16-bit integers hold every position of a texture OpenGL can make.
    targets[1] = createTarget(GL_RG16I, GL_RG_INTEGER, GL_SHORT, size);
    targets[2] = createTarget(GL_RG16I, GL_RG_INTEGER, GL_SHORT, size);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void ScreenSpaceOutline::deleteTargets()
{
    for (Target &target : targets) {
        gl->glDeleteFramebuffers(1, &target.framebuffer);
        gl->glDeleteTextures(1, &target.texture);
        target = Target();
    }
    targetSize = QSize();
}

// Single-sampled and read texel by texel: nearest filtering, no mipmaps.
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

    gl->glGenFramebuffers(1, &target.framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture,
                               0);
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        qDebug().noquote() << "Outline framebuffer is incomplete";
    return target;
}

// The mask has no depth or stencil buffer, so every part of the silhouette
// lands in it, hidden parts included, as in the stencil buffer.
void ScreenSpaceOutline::drawMask(const std::function<void()> &drawSilhouette)
{
    gl->glBindFramebuffer(GL_FRAMEBUFFER, targets[0].framebuffer);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    drawSilhouette();
}

void ScreenSpaceOutline::seed()
{
    result = 1;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, targets[result].framebuffer);
    if (!seedProgram->bind())
        return;
    gl->glBindTexture(GL_TEXTURE_2D, targets[0].texture);
    drawScreenQuad(*seedProgram);
}

// Reads the last result and writes the other buffer, which becomes the result.
void ScreenSpaceOutline::step(int stepLength)
{
    const int source = result;
    result = 3 - result;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, targets[result].framebuffer);
    if (!stepProgram->bind())
        return;
    gl->glBindTexture(GL_TEXTURE_2D, targets[source].texture);
    stepProgram->setUniformValue("uStep", stepLength);
    setRegion(*stepProgram);
    drawScreenQuad(*stepProgram);
}

void ScreenSpaceOutline::drawScreenQuad(QOpenGLShaderProgram &program)
{
    VertexAttribute::setBuffer(program, positionLocation, screenQuad, 2);
    gl->glDrawArrays(GL_TRIANGLES, 0, screenVertexCount);
}

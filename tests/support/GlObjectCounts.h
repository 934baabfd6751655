#pragma once

#include <QByteArray>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

// The live OpenGL objects of each kind that a widget's context sees, found by
// asking about every name up to a limit far above what the viewer makes: an
// object left behind (by a resize, or by a context that was replaced) shows as
// growth in its kind.
struct GlObjectCounts
{
    int buffers = 0;
    int textures = 0;
    int renderbuffers = 0;
    int framebuffers = 0;
    int programs = 0;
    int shaders = 0;

    bool operator==(const GlObjectCounts &other) const
    {
        return buffers == other.buffers && textures == other.textures &&
               renderbuffers == other.renderbuffers && framebuffers == other.framebuffers &&
               programs == other.programs && shaders == other.shaders;
    }
};

// What QCOMPARE prints when two counts differ.
inline char *toString(const GlObjectCounts &counts)
{
    return qstrdup(QByteArray("buffers ") + QByteArray::number(counts.buffers) + ", textures " +
                   QByteArray::number(counts.textures) + ", renderbuffers " +
                   QByteArray::number(counts.renderbuffers) + ", framebuffers " +
                   QByteArray::number(counts.framebuffers) + ", programs " +
                   QByteArray::number(counts.programs) + ", shaders " +
                   QByteArray::number(counts.shaders));
}

inline GlObjectCounts liveObjectCounts(QOpenGLWidget &widget)
{
    widget.makeCurrent();
    QOpenGLFunctions *gl = widget.context()->functions();
    GlObjectCounts counts;
    for (GLuint name = 1; name < 8192; ++name) {
        counts.buffers += gl->glIsBuffer(name);
        counts.textures += gl->glIsTexture(name);
        counts.renderbuffers += gl->glIsRenderbuffer(name);
        counts.framebuffers += gl->glIsFramebuffer(name);
        counts.programs += gl->glIsProgram(name);
        counts.shaders += gl->glIsShader(name);
    }
    widget.doneCurrent();
    return counts;
}

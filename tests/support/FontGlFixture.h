#pragma once

#include "TestProfile.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

// A current OpenGL context on an offscreen surface and a linked font program,
// for the tests that build fonts and draw labels. As in the viewer, one
// vertex array object stays bound while the context lives.
struct FontGlFixture
{
    QOffscreenSurface surface;
    QOpenGLContext context;
    QOpenGLVertexArrayObject vertexArray;

    bool makeCurrent()
    {
        const QSurfaceFormat format = testprofile::applied(QSurfaceFormat());
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface) || !vertexArray.create())
            return false;
        vertexArray.bind();
        return testprofile::matches(&context);
    }

    // The fonts bind their attributes to 0 and 1 themselves; `program` starts
    // elsewhere so that the relink shows.
    static bool linkFontProgram(QOpenGLShaderProgram &program)
    {
        program.addShaderFromSourceFile(QOpenGLShader::Vertex, ":/Assets/Shaders/font.vert");
        program.addShaderFromSourceFile(QOpenGLShader::Fragment, ":/Assets/Shaders/font.frag");
        program.bindAttributeLocation("aPosition", 3);
        program.bindAttributeLocation("aTexCoord", 5);
        return program.link();
    }
};

#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

// A current OpenGL context on an offscreen surface and a linked font program,
// for the tests that build fonts and draw labels.
struct FontGlFixture
{
    QOffscreenSurface surface;
    QOpenGLContext context;

    bool makeCurrent()
    {
        surface.create();
        return context.create() && context.makeCurrent(&surface);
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

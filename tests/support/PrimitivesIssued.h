#pragma once

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <functional>

#ifndef GL_PRIMITIVES_GENERATED
#define GL_PRIMITIVES_GENERATED 0x8C87
#endif

// How many primitives `draw` sends down the current context's pipeline, by
// GL's own count: what a drawable really issues, not what it means to.
inline int primitivesIssued(const std::function<void()> &draw)
{
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    GLuint query = 0;
    f->glGenQueries(1, &query);
    f->glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    f->glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    f->glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    f->glDeleteQueries(1, &query);
    return int(primitives);
}

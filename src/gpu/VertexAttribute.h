#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>

// The one way the drawables feed a shader attribute: each attribute reads its
// own buffer of tightly packed floats from the start.
class VertexAttribute
{
public:
    // Binds buffer, points the attribute at location to it with
    // floatsPerVertex floats per vertex, and enables the attribute array.
    // The program must be bound; the buffer stays bound afterwards.
    static void setBuffer(QOpenGLShaderProgram &program, int location, QOpenGLBuffer &buffer,
                          int floatsPerVertex);
};

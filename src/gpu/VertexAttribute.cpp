/*
 * Feeds a float buffer to a shader attribute; the bind comes first because OpenGL records the
 * buffer bound at that moment.
 */
#include "gpu/VertexAttribute.h"

void VertexAttribute::setBuffer(QOpenGLShaderProgram &program, int location, QOpenGLBuffer &buffer,
                                int floatsPerVertex)
{
    buffer.bind();
    program.setAttributeBuffer(location, GL_FLOAT, 0, floatsPerVertex);
    program.enableAttributeArray(location);
}

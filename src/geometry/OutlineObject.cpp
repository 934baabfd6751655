#include "geometry/OutlineObject.h"

#include <GL/gl.h>

OutlineObject::OutlineObject(QOpenGLShaderProgram *program, MeshData meshData)
    : position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f), color(1.0f, 0.65f, 0.0f),
      program(program)
{
    positionBuffer = meshData.positionBuffer;
    normalBuffer = meshData.normalBuffer;
    vertexCount = meshData.vertexCount;

    program->bind();
    aPositionLocation = program->attributeLocation("aPosition");
    aNormalLocation = program->attributeLocation("aNormal");
    uMvpMatrixLocation = program->uniformLocation("uMvpMatrix");
    uColorLocation = program->uniformLocation("uColor");
    setColor(color);
}

void OutlineObject::setColor(const QVector3D &color)
{
    this->color = color;
    program->bind();
    program->setUniformValue(uColorLocation, color);
}

void OutlineObject::draw(const QMatrix4x4 &projViewMatrix)
{
    // A mesh that failed to load has never-created buffers to bind, and a
    // program that failed to build has no uniforms to set.
    if (vertexCount == 0 || !program->bind())
        return;
    positionBuffer.bind();
    program->setAttributeBuffer(aPositionLocation, GL_FLOAT, 0, 3);
    program->enableAttributeArray(aPositionLocation);
    normalBuffer.bind();
    program->setAttributeBuffer(aNormalLocation, GL_FLOAT, 0, 3);
    program->enableAttributeArray(aNormalLocation);

    modelMatrix.setToIdentity();
    modelMatrix.translate(position);
    modelMatrix.scale(scale);
    mvpMatrix = projViewMatrix * modelMatrix;

    program->setUniformValue(uMvpMatrixLocation, mvpMatrix);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
}

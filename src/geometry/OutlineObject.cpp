/*
 * Draws a mesh's triangles in one flat colour. Position and scale are read afresh at each draw, so
 * they can be changed between frames, while the colour reaches the program only through
 * setColor().
 */
#include "geometry/OutlineObject.h"

#include "gpu/VertexAttribute.h"

#include <qopengl.h>

OutlineObject::OutlineObject(QOpenGLShaderProgram *program, MeshData meshData)
    : position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f), color(1.0f, 0.65f, 0.0f),
      program(program), positionBuffer(meshData.positionBuffer),
      normalBuffer(meshData.normalBuffer), vertexCount(meshData.vertexCount),
      aPositionLocation(program->attributeLocation("aPosition")),
      aNormalLocation(program->attributeLocation("aNormal")),
      uMvpMatrixLocation(program->uniformLocation("uMvpMatrix")),
      uColorLocation(program->uniformLocation("uColor"))
{
    // The colour is a uniform of the program, so making another outline on the same program sets
    // the existing ones back to this orange too.
    setColor(color);
}

void OutlineObject::setColor(const QVector3D &color)
{
    // Assigning the public field alone would not change the picture, since draw() does not send
    // it.
    this->color = color;
    program->bind();
    program->setUniformValue(uColorLocation, color);
}

void OutlineObject::draw(const QMatrix4x4 &projViewMatrix)
{
    // An unloaded mesh has no buffers to bind, a broken program no uniforms to set.
    if (vertexCount == 0 || !program->bind())
        return;
    modelMatrix.setToIdentity();
    modelMatrix.translate(position);
    modelMatrix.scale(scale);
    mvpMatrix = projViewMatrix * modelMatrix;
    program->setUniformValue(uMvpMatrixLocation, mvpMatrix);

    VertexAttribute::setBuffer(*program, aPositionLocation, positionBuffer, 3);
    VertexAttribute::setBuffer(*program, aNormalLocation, normalBuffer, 3);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
}

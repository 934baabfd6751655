/*
 * Draws one mesh with its texture through a shader program that it shares with its caller. The
 * constructor looks up the program's locations and uploads the image; draw() then builds the
 * matrices from the public position and scale and feeds buffers, uniforms and texture to the
 * program. coveredPixels() builds the same model matrix to tell which part of the viewport such a
 * draw can touch.
 */
#include "geometry/TexturedObject.h"

#include "geometry/ProjectedBox.h"
#include "gpu/TextureUpload.h"
#include "gpu/VertexAttribute.h"

#include <QImage>
#include <qopengl.h>

// The locations are looked up once, so they hold only while the program keeps its current link.
// The program is not owned and must outlive this object.
TexturedObject::TexturedObject(QOpenGLShaderProgram *program, MeshData meshData,
                               QString texturePath)
    : position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f), lightPosition(defaultLight),
      program(program), positionBuffer(meshData.positionBuffer),
      normalBuffer(meshData.normalBuffer), texCoordBuffer(meshData.texCoordBuffer),
      texture(QOpenGLTexture::Target2D), minimum(meshData.minimum), maximum(meshData.maximum),
      vertexCount(meshData.vertexCount), aPositionLocation(program->attributeLocation("aPosition")),
      aNormalLocation(program->attributeLocation("aNormal")),
      aTexCoordLocation(program->attributeLocation("aTexCoord")),
      uMvpMatrixLocation(program->uniformLocation("uMvpMatrix")),
      uModelMatrixLocation(program->uniformLocation("uModelMatrix")),
      uNormalMatrixLocation(program->uniformLocation("uNormalMatrix")),
      uLightPositionLocation(program->uniformLocation("uLightPosition")),
      uMaterialLocation(program->uniformLocation("uMaterial"))
{
    texture.create();
    // Images store their top row first; texture coordinate t = 0 means the bottom.
    TextureUpload::setImage(texture, QImage(texturePath).mirrored(false, true));
    texture.setMinificationFilter(QOpenGLTexture::Linear);
    texture.setMagnificationFilter(QOpenGLTexture::Linear);
    // Clamping keeps linear filtering at the border from blending in texels of the opposite edge.
    texture.setWrapMode(QOpenGLTexture::ClampToEdge);
}

void TexturedObject::draw(const QMatrix4x4 &projViewMatrix)
{
    // A mesh that failed to load has never-created buffers to bind, and a
    // program that failed to build has no uniforms to set.
    if (vertexCount == 0 || !program->bind())
        return;
    // These calls need the program that the check above has just bound.
    VertexAttribute::setBuffer(*program, aPositionLocation, positionBuffer, 3);
    VertexAttribute::setBuffer(*program, aNormalLocation, normalBuffer, 3);
    VertexAttribute::setBuffer(*program, aTexCoordLocation, texCoordBuffer, 2);

    // Each call multiplies on the right, so a vertex is scaled first and moved second: x = 1 with
    // scale 2 and position 5 lands at 7, not 12.
    modelMatrix.setToIdentity();
    modelMatrix.translate(position);
    modelMatrix.scale(scale);
    mvpMatrix = projViewMatrix * modelMatrix;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. A
    // scale with a zero component has no inverse, and inverted() then returns the identity.
    normalMatrix = modelMatrix.inverted().transposed();

    program->setUniformValue(uMvpMatrixLocation, mvpMatrix);
    program->setUniformValue(uModelMatrixLocation, modelMatrix);
    program->setUniformValue(uNormalMatrixLocation, normalMatrix);
    program->setUniformValue(uLightPositionLocation, lightPosition);
    // The texel alone, whatever a model's draw left in the program.
    program->setUniformValue(uMaterialLocation, false);
    texture.bind();
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
}

QRect TexturedObject::coveredPixels(const QMatrix4x4 &projViewMatrix, const QSize &viewport) const
{
    // Built afresh because modelMatrix holds the values of the last draw(), while position and
    // scale may have changed since.
    QMatrix4x4 model;
    model.translate(position);
    model.scale(scale);
    return ProjectedBox::coveredPixels(projViewMatrix * model, minimum, maximum, viewport);
}

#include "geometry/TexturedObject.h"

#include "texture/TextureUpload.h"

#include <GL/gl.h>
#include <QImage>

TexturedObject::TexturedObject(QOpenGLShaderProgram *program, MeshData meshData,
                               QString texturePath)
    : position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f), program(program),
      texture(QOpenGLTexture::Target2D)
{
    positionBuffer = meshData.positionBuffer;
    normalBuffer = meshData.normalBuffer;
    texCoordBuffer = meshData.texCoordBuffer;
    vertexCount = meshData.vertexCount;

    program->bind();
    aPositionLocation = program->attributeLocation("aPosition");
    aNormalLocation = program->attributeLocation("aNormal");
    aTexCoordLocation = program->attributeLocation("aTexCoord");
    uMvpMatrixLocation = program->uniformLocation("uMvpMatrix");
    uModelMatrixLocation = program->uniformLocation("uModelMatrix");
    uNormalMatrixLocation = program->uniformLocation("uNormalMatrix");

    texture.create();
    // Images store their top row first; texture coordinate t = 0 means the bottom.
    TextureUpload::setImage(texture, QImage(texturePath).mirrored(false, true));
    texture.setMinificationFilter(QOpenGLTexture::Linear);
    texture.setMagnificationFilter(QOpenGLTexture::Linear);
    texture.setWrapMode(QOpenGLTexture::ClampToEdge);
}

void TexturedObject::draw(const QMatrix4x4 &projViewMatrix)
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
    texCoordBuffer.bind();
    program->setAttributeBuffer(aTexCoordLocation, GL_FLOAT, 0, 2);
    program->enableAttributeArray(aTexCoordLocation);

    modelMatrix.setToIdentity();
    modelMatrix.translate(position);
    modelMatrix.scale(scale);
    mvpMatrix = projViewMatrix * modelMatrix;
    normalMatrix = modelMatrix.inverted().transposed();

    program->setUniformValue(uMvpMatrixLocation, mvpMatrix);
    program->setUniformValue(uModelMatrixLocation, modelMatrix);
    program->setUniformValue(uNormalMatrixLocation, normalMatrix);
    texture.bind();
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
}

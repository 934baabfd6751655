/*
 * Draws a mesh with one texture and works out which part of the viewport it can cover. The
 * constructor uploads the image and looks up the shader locations once; draw() rebuilds the
 * matrices from the current position and scale each time. coveredPixels() applies the same
 * transform to the mesh's bounding box on the CPU, so it needs no drawing first.
 */
#include "geometry/TexturedObject.h"

#include "gpu/TextureUpload.h"
#include "gpu/VertexAttribute.h"

#include <QImage>
#include <QVector4D>
#include <QtMath>
#include <qopengl.h>

TexturedObject::TexturedObject(QOpenGLShaderProgram *program, MeshData meshData,
                               QString texturePath)
    : position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f), program(program),
      positionBuffer(meshData.positionBuffer), normalBuffer(meshData.normalBuffer),
      texCoordBuffer(meshData.texCoordBuffer), texture(QOpenGLTexture::Target2D),
      minimum(meshData.minimum), maximum(meshData.maximum), vertexCount(meshData.vertexCount),
      aPositionLocation(program->attributeLocation("aPosition")),
      aNormalLocation(program->attributeLocation("aNormal")),
      aTexCoordLocation(program->attributeLocation("aTexCoord")),
      uMvpMatrixLocation(program->uniformLocation("uMvpMatrix")),
      uModelMatrixLocation(program->uniformLocation("uModelMatrix")),
      uNormalMatrixLocation(program->uniformLocation("uNormalMatrix"))
{
    texture.create();
    // Images store their top row first; texture coordinate t = 0 means the bottom.
    TextureUpload::setImage(texture, QImage(texturePath).mirrored(false, true));
    // Linear minification reads the base level alone, so the texture is complete without mipmaps.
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
    VertexAttribute::setBuffer(*program, aPositionLocation, positionBuffer, 3);
    VertexAttribute::setBuffer(*program, aNormalLocation, normalBuffer, 3);
    VertexAttribute::setBuffer(*program, aTexCoordLocation, texCoordBuffer, 2);

    modelMatrix.setToIdentity();
    modelMatrix.translate(position);
    // Each call multiplies on the right, so a vertex is scaled first and then moved: with scale 2
    // and position 5, x = 1 lands at 7.
    modelMatrix.scale(scale);
    mvpMatrix = projViewMatrix * modelMatrix;
    // The inverse transpose keeps normals perpendicular to their surfaces when the scale differs
    // between axes.
    normalMatrix = modelMatrix.inverted().transposed();

    program->setUniformValue(uMvpMatrixLocation, mvpMatrix);
    program->setUniformValue(uModelMatrixLocation, modelMatrix);
    program->setUniformValue(uNormalMatrixLocation, normalMatrix);
    texture.bind();
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
}

QRect TexturedObject::coveredPixels(const QMatrix4x4 &projViewMatrix, const QSize &viewport) const
{
    QMatrix4x4 model;
    model.translate(position);
    model.scale(scale);
    const QMatrix4x4 toClip = projViewMatrix * model;
    const QRect whole(QPoint(0, 0), viewport);
    // The limits start at the opposite edges for the minimum and maximum to pull in. A box wholly
    // to the left keeps right at 0 and so still claims columns 0 and 1.
    qreal left = viewport.width(), right = 0.0, bottom = viewport.height(), top = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose the maximum or minimum per axis: corner 5, binary
        // 101, takes maximum x, minimum y and maximum z.
        const QVector4D point(corner & 1 ? maximum.x() : minimum.x(),
                              corner & 2 ? maximum.y() : minimum.y(),
                              corner & 4 ? maximum.z() : minimum.z(), 1.0f);
        const QVector4D clip = toClip * point;
        // A corner level with the eye or behind it has no meaningful projection, so the whole
        // viewport is the answer.
        if (clip.w() <= 0.0f)
            return whole;
        // Maps -1..1 to 0..width: 0.5 in a viewport 800 wide gives 600. Rows count from the
        // bottom, as in OpenGL.
        const qreal x = (clip.x() / clip.w() + 1.0) * 0.5 * viewport.width();
        const qreal y = (clip.y() / clip.w() + 1.0) * 0.5 * viewport.height();
        left = qMin(left, x);
        right = qMax(right, x);
        bottom = qMin(bottom, y);
        top = qMax(top, y);
    }
    // Rounds outward and adds a pixel on each side: 10.4 to 20.2 becomes columns 9 to 22, both
    // included.
    const QRect pixels(QPoint(qFloor(left) - 1, qFloor(bottom) - 1),
                       QPoint(qCeil(right) + 1, qCeil(top) + 1));
    return pixels.intersected(whole);
}

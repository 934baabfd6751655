#pragma once

#include "geometry/MeshData.h"

#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QRect>
#include <QString>
#include <QVector3D>

// One lit, textured mesh of the scene. The caller chooses between lit and
// pick rendering through the program's uClick and uPickColor uniforms.
class TexturedObject
{
public:
    // Needs a current OpenGL context and a linked program.
    TexturedObject(QOpenGLShaderProgram *program, MeshData meshData, QString texturePath);

    void draw(const QMatrix4x4 &projViewMatrix);
    // The pixels of a `viewport` (device pixels, origin at the bottom left)
    // that the object can cover: its box projected, a pixel wider on each
    // side; the whole viewport when part of the box lies behind the camera.
    QRect coveredPixels(const QMatrix4x4 &projViewMatrix, const QSize &viewport) const;

    // The scene's point light, in world space.
    static constexpr QVector3D defaultLight{-2.0f, 3.0f, 3.5f};

    QVector3D position;
    QVector3D scale;
    QVector3D lightPosition;

private:
    QOpenGLShaderProgram *program;
    QOpenGLBuffer positionBuffer;
    QOpenGLBuffer normalBuffer;
    QOpenGLBuffer texCoordBuffer;
    QOpenGLTexture texture;
    QVector3D minimum;
    QVector3D maximum;
    int vertexCount;
    int aPositionLocation;
    int aNormalLocation;
    int aTexCoordLocation;
    int uMvpMatrixLocation;
    int uModelMatrixLocation;
    int uNormalMatrixLocation;
    int uLightPositionLocation;
    int uMaterialLocation;
    QMatrix4x4 mvpMatrix;
    QMatrix4x4 modelMatrix;
    QMatrix4x4 normalMatrix;
};

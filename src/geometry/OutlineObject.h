#pragma once

#include "geometry/MeshData.h"

#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QVector3D>

// The flat-coloured shell round a selectable object. It knows nothing of the
// stencil: the frame draws it only where the object left no mark.
class OutlineObject
{
public:
    // Needs a current OpenGL context and a linked program.
    OutlineObject(QOpenGLShaderProgram *program, MeshData meshData);

    // The colour lives in the program, so it holds for every outline sharing it.
    void setColor(const QVector3D &color);
    void draw(const QMatrix4x4 &projViewMatrix);

    QVector3D position;
    QVector3D scale;
    QVector3D color;

private:
    QOpenGLShaderProgram *program;
    QOpenGLBuffer positionBuffer;
    QOpenGLBuffer normalBuffer;
    int vertexCount;
    int aPositionLocation;
    int aNormalLocation;
    int uMvpMatrixLocation;
    int uColorLocation;
    QMatrix4x4 mvpMatrix;
    QMatrix4x4 modelMatrix;
};

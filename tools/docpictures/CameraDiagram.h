#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QVector3D>

// The start camera as two small drawings: the scene from above and from the
// side, with the camera where the view matrix puts it and the angles,
// distance and pan read back out of that matrix.
class CameraDiagram
{
public:
    static QImage draw(const QMatrix4x4 &viewMatrix, const QVector3D &housePosition,
                       const QVector3D &treePosition);

    // What the view matrix T(panX, -panY, -distance) * Rx(angleX) * Ry(angleY)
    // was made of, in degrees and world units.
    struct Camera
    {
        float angleX;
        float angleY;
        float distance;
        float panX;
        float panY;
        QVector3D position;
        QVector3D forward;
    };
    static Camera decompose(const QMatrix4x4 &viewMatrix);
};

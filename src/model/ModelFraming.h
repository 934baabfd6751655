#pragma once

#include "camera/CameraRotator.h"

#include <QVector3D>

// How a model is seen, from the box round it alone: the camera's start and
// steps, the projection's planes, the light, the ground under it, the
// shell's offset and the labels' size. Everything scales with the model as
// the built-in scene's numbers go with its start view, 10 units away, so
// that the framed model looks and moves as the built-in scene does. Needs
// no OpenGL.
class ModelFraming
{
public:
    // The built-in scene's camera: its distance, tilt and turn at the start.
    static constexpr float builtInDistance = 10.0f;
    static constexpr float startTilt = 15.0f;
    static constexpr float startTurn = 40.0f;
    static constexpr float verticalFieldOfView = 50.0f;
    // The bounding sphere's share of the window's smaller side.
    static constexpr float sphereShare = 0.8f;

    struct Planes
    {
        float nearPlane;
        float farPlane;
    };

    ModelFraming(const QVector3D &minimum, const QVector3D &maximum);

    // The bounding sphere: the box's centre and half its diagonal, never 0.
    const QVector3D &centre() const { return sphereCentre; }
    float radius() const { return sphereRadius; }
    // What one unit of the built-in scene is worth: the distance that frames
    // the model in a square window over the built-in start distance.
    float scale() const;

    // Where the sphere fills `sphereShare` of the smaller side of a window
    // of `aspect` (width over height), seen from straight ahead.
    float distance(float aspect) const;
    // The camera at that distance, orbiting the centre, tilted and turned as
    // the built-in start view is, without pan; its steps scaled.
    CameraRotator::Framing cameraFraming(float aspect) const;
    // Planes that hold everything drawn, the ground included, seen from
    // `distance` away from the centre, as close together as that allows.
    Planes planes(float distance) const;

    // The point light, placed from the centre as the built-in light is from
    // the built-in scene's origin.
    QVector3D lightPosition() const;
    // How far the shell stands out from an object, as the house's does.
    float shellOffset() const;
    // The side of the square ground round the model's footprint, and the
    // height it lies at: a hair below the model's lowest point.
    float groundSide() const;
    QVector3D groundCentre() const;

private:
    // Everything drawn lies within this of the centre.
    float drawnRadius() const;

    QVector3D boxMinimum;
    QVector3D boxMaximum;
    QVector3D sphereCentre;
    float sphereRadius;
};

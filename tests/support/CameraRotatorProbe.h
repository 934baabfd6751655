/*
 * Reads a camera's state through a held reference, so each call returns the value of that moment
 * and the camera must outlive the probe.
 */
#pragma once

#include "camera/CameraRotator.h"

// Read access to the camera's state for the tests.
struct CameraRotatorProbe
{
    const CameraRotator &camera;

    float distance() const { return camera.distance; }
    float angleX() const { return camera.angleX; }
    float angleY() const { return camera.angleY; }
    float panX() const { return camera.panX; }
    float panY() const { return camera.panY; }
    bool rotating() const { return camera.rotating; }
    bool panning() const { return camera.panning; }
};

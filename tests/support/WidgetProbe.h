#pragma once

#include "app/Widget.h"

// Read access to the window's state for the tests, and the camera to drive.
struct WidgetProbe
{
    Widget &widget;

    CameraRotator &camera() const { return widget.cameraRotator; }
    const QMatrix4x4 &viewMatrix() const { return widget.viewMatrix; }
    const QMatrix4x4 &projMatrix() const { return widget.projMatrix; }
    const QMatrix4x4 &projViewMatrix() const { return widget.projViewMatrix; }
};

#include "camera/CameraRotator.h"

#include <cmath>

CameraRotator::CameraRotator(float distance, float angleX, float angleY, float x, float y)
    : QObject(nullptr), distance(distance), angleX(angleX), angleY(angleY), panX(-x), panY(y)
{
}

void CameraRotator::startRotating(float x, float y)
{
    if (rotating)
        return;
    rotating = true;
    prevRotateX = x;
    prevRotateY = y;
}

void CameraRotator::rotate(float x, float y)
{
    if (!rotating)
        return;

    // Vertical motion tilts, horizontal motion turns.
    float newAngleX = angleX + (y - prevRotateY) * angleXPerPixel;
    const float newAngleY = angleY + (x - prevRotateX) * angleYPerPixel;
    if (newAngleX > maxAngleX)
        newAngleX = maxAngleX;
    if (newAngleX <= -maxAngleX)
        newAngleX = -maxAngleX;
    prevRotateX = x;
    prevRotateY = y;

    if (newAngleX == angleX && newAngleY == angleY)
        return;
    angleX = newAngleX;
    angleY = newAngleY;
    emit requestToRedraw();
}

void CameraRotator::stopRotating()
{
    rotating = false;
}

void CameraRotator::startPanning(float x, float y)
{
    if (panning)
        return;
    panning = true;
    prevPanX = x;
    prevPanY = y;
}

void CameraRotator::pan(float x, float y)
{
    if (!panning)
        return;
    // 100 pixels of drag move the scene by one world unit.
    panX += (x - prevPanX) / 100.0f;
    panY += (y - prevPanY) / 100.0f;
    prevPanX = x;
    prevPanY = y;
    emit requestToRedraw();
}

void CameraRotator::stopPanning()
{
    panning = false;
}

void CameraRotator::zoom(float delta)
{
    // One notch of 120 eighths of a degree brings the scene 0.24 units closer.
    distance += -delta / 500.0f;
    emit requestToRedraw();
}

void CameraRotator::onSizeChanged(float width, float height)
{
    // A collapsed window would make the factors infinite; keep the last ones.
    if (width <= 0.0f || height <= 0.0f)
        return;
    angleXPerPixel = 90.0f / width;
    angleYPerPixel = 180.0f / height;
}

QMatrix4x4 CameraRotator::viewMatrix() const
{
    constexpr double pi = 3.141592653589793;
    const double ax = angleX / 180.0 * pi;
    const double ay = angleY / 180.0 * pi;
    const float cx = static_cast<float>(std::cos(ax));
    const float sx = static_cast<float>(std::sin(ax));
    const float cy = static_cast<float>(std::cos(ay));
    const float sy = static_cast<float>(std::sin(ay));

    // T(panX, -panY, -distance) * Rx(angleX) * Ry(angleY), written out.
    // clang-format off
    return QMatrix4x4(cy, 0.0f, sy, panX,
                      sx * sy, cx, -sx * cy, -panY,
                      -cx * sy, sx, cx * cy, -distance,
                      0.0f, 0.0f, 0.0f, 1.0f);
    // clang-format on
}

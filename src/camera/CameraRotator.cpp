#include "camera/CameraRotator.h"

#include <cmath>

CameraRotator::CameraRotator(float distance, float angleX, float angleY, float x, float y)
    : QObject(nullptr), start{QVector3D(), distance, angleX, angleY, -x, y, 1.0f},
      distance(distance), angleX(angleX), angleY(angleY), panX(-x), panY(y)
{
}

void CameraRotator::startRotating(float x, float y)
{
    // A second start during a drag must not replace the previous position, or the movement since
    // the last rotate() would be lost.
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
    const float dx = x - prevRotateX;
    const float dy = y - prevRotateY;
    prevRotateX = x;
    prevRotateY = y;
    turnBy(dx, dy);
}

void CameraRotator::turnBy(float dx, float dy)
{
    // Vertical motion tilts, horizontal motion turns.
    float newAngleX = angleX + dy * angleXPerPixel;
    const float newAngleY = angleY + dx * angleYPerPixel;
    if (newAngleX > maxAngleX)
        newAngleX = maxAngleX;
    if (newAngleX <= -maxAngleX)
        newAngleX = -maxAngleX;

    // Pushing on against the tilt limit changes nothing: at 85 degrees a purely vertical drag
    // clamps back to 85, and no redraw is asked for.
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
    const float dx = x - prevPanX;
    const float dy = y - prevPanY;
    prevPanX = x;
    prevPanY = y;
    panBy(dx, dy);
}

void CameraRotator::panBy(float dx, float dy)
{
    // 100 pixels of drag move the scene by one world unit, times the scale.
    panX += dx / 100.0f * start.stepScale;
    panY += dy / 100.0f * start.stepScale;
    emit requestToRedraw();
}

void CameraRotator::stopPanning()
{
    panning = false;
}

void CameraRotator::zoom(float delta)
{
    // One notch of 120 eighths of a degree brings the scene 0.24 units
    // closer, times the scale.
    distance += -delta / 500.0f * start.stepScale;
    emit requestToRedraw();
}

// Kept within one turn: beyond 2^24 degrees a float no longer changes by
// one degree, and a long orbit would stop turning. The sum is taken in double
// so that a start angle of any size still moves by the whole step.
void CameraRotator::orbit(float degrees)
{
    const double turned = std::fmod(double(angleY) + double(degrees), 360.0);
    angleY = float(turned < 0.0 ? turned + 360.0 : turned);
    emit requestToRedraw();
}

void CameraRotator::reset()
{
    distance = start.distance;
    angleX = start.angleX;
    angleY = start.angleY;
    panX = start.panX;
    panY = start.panY;
    emit requestToRedraw();
}

void CameraRotator::frame(const Framing &framing)
{
    start = framing;
    reset();
}

bool CameraRotator::isAtStart() const
{
    return distance == start.distance && angleX == start.angleX && angleY == start.angleY &&
           panX == start.panX && panY == start.panY;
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

    // T(panX, -panY, -distance) * Rx(angleX) * Ry(angleY) * T(-pivot),
    // written out; about the origin the pivot adds nothing.
    const QVector3D &p = start.pivot;
    const float x = panX - (cy * p.x() + sy * p.z());
    const float y = -panY - (sx * sy * p.x() + cx * p.y() - sx * cy * p.z());
    const float z = -distance - (-cx * sy * p.x() + sx * p.y() + cx * cy * p.z());
    // clang-format off
    return QMatrix4x4(cy, 0.0f, sy, x,
                      sx * sy, cx, -sx * cy, y,
                      -cx * sy, sx, cx * cy, z,
                      0.0f, 0.0f, 0.0f, 1.0f);
    // clang-format on
}

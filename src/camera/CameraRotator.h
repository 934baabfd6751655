#pragma once

#include <QMatrix4x4>
#include <QObject>

// Orbit camera: middle-button drags turn the scene about the world origin,
// right-button drags slide it parallel to the screen, the wheel moves it
// nearer or farther. Angles are in degrees, positions in widget pixels.
// Inputs other than drags (keys, touch, gestures) move it by the same steps
// through turnBy, panBy and zoom, so that one pixel is worth the same anywhere.
class CameraRotator : public QObject
{
    Q_OBJECT

public:
    CameraRotator(float distance, float angleX, float angleY, float x, float y);

    void startRotating(float x, float y);
    void rotate(float x, float y);
    void stopRotating();

    void startPanning(float x, float y);
    void pan(float x, float y);
    void stopPanning();

    void zoom(float delta);

    // What a drag of (dx, dy) pixels with the middle or the right button does.
    void turnBy(float dx, float dy);
    void panBy(float dx, float dy);
    // Turns about the vertical axis by `degrees`, whatever the window's size,
    // for any number of turns: the angle is kept within one turn.
    void orbit(float degrees);
    // Back to the five values the camera was made with.
    void reset();

    QMatrix4x4 viewMatrix() const;

signals:
    void requestToRedraw();

public slots:
    void onSizeChanged(float width, float height);

private:
    // The tests read private state through this.
    friend struct CameraRotatorProbe;

    // The values the camera was made with, for reset().
    const float startDistance;
    const float startAngleX;
    const float startAngleY;
    const float startPanX;
    const float startPanY;

    float distance;
    float angleX;
    float angleY;
    float maxAngleX = 85.0f;
    bool rotating = false;
    // Until the first size arrives, the factors of the 512 x 512 start window.
    float angleXPerPixel = 90.0f / 512.0f;
    float angleYPerPixel = 180.0f / 512.0f;
    float prevRotateX = 0.0f;
    float prevRotateY = 0.0f;
    bool panning = false;
    float panX;
    float panY;
    float prevPanX = 0.0f;
    float prevPanY = 0.0f;
};

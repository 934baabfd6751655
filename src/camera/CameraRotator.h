#pragma once

#include <QMatrix4x4>
#include <QObject>
#include <QVector3D>

// Orbit camera: middle-button drags turn the scene about its pivot (the
// world origin unless framed otherwise), right-button drags slide it parallel
// to the screen, the wheel moves it nearer or farther. Angles are in degrees,
// positions in widget pixels. Inputs other than drags (keys, touch, gestures)
// move it by the same steps through turnBy, panBy and zoom, so that one pixel
// is worth the same anywhere.
class CameraRotator : public QObject
{
    Q_OBJECT

public:
    // Where the camera starts and what it orbits: the view is
    // T(panX, -panY, -distance) * Rx(angleX) * Ry(angleY) * T(-pivot). Pans
    // and zooms move `stepScale` times as far as at 1, for scenes of other sizes.
    struct Framing
    {
        QVector3D pivot;
        float distance = 0.0f;
        float angleX = 0.0f;
        float angleY = 0.0f;
        float panX = 0.0f;
        float panY = 0.0f;
        float stepScale = 1.0f;
    };

    // Orbits the origin with steps of 1; (x, y) moves the scene x units left
    // and y down.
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
    // Back to the start: the values the camera was made with, or framed with.
    void reset();
    // A new start, taken at once.
    void frame(const Framing &framing);
    // A new start for the next reset(), the camera staying where it is.
    void setStart(const Framing &framing) { start = framing; }
    const Framing &startFraming() const { return start; }
    bool isAtStart() const;
    // How far the eye stands from the pivot along the line of sight.
    float eyeDistance() const { return distance; }

    QMatrix4x4 viewMatrix() const;

signals:
    void requestToRedraw();

public slots:
    void onSizeChanged(float width, float height);

private:
    // The tests read private state through this.
    friend struct CameraRotatorProbe;

    // The values the camera was made with or framed with, for reset().
    Framing start;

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

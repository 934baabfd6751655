#pragma once

#include "camera/CameraRotator.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QVector>

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QTouchEvent;

// Every hand besides the three-button mouse: modifier drags for touchpads and
// one-button mice, the keyboard, trackpad pinches and touch screens. Each input
// becomes one of the camera's own steps, so that clamps and factors stay in
// the camera; what concerns the scene (a pick, the other object, the help) is
// asked of the window through signals.
class SceneControls : public QObject
{
    Q_OBJECT

public:
    // One wheel notch, in eighths of a degree.
    static constexpr float wheelNotch = 120.0f;
    // What one key press is worth: a drag of this many pixels.
    static constexpr float keyStep = 10.0f;
    // A pinch that spreads the fingers by this fraction zooms one notch.
    static constexpr float pinchPerNotch = 0.1f;

    explicit SceneControls(CameraRotator &camera);

    // Ctrl + left press orbits as the middle button does, Shift + left press
    // pans as the right one does; true when the press started such a drag,
    // which then never picks.
    bool startModifiedDrag(const QMouseEvent *event);
    // True when the key meant something here.
    bool keyPress(const QKeyEvent *event);
    // True for the pinch; other native gestures are left to Qt.
    bool nativeGesture(const QNativeGestureEvent *event);
    // Takes every touch event: a tap picks, one finger orbits, two pan and pinch.
    void touch(QTouchEvent *event);

signals:
    void tapped(const QPoint &at);
    void otherObjectRequested();
    void helpRequested();

private:
    enum class TouchGesture
    {
        None,
        MaybeTap,
        Orbit,
        TwoFingers
    };

    static QVector<QPointF> fingersDown(const QTouchEvent *event);
    void followOneFinger(const QPointF &at);
    void followTwoFingers(const QPointF &first, const QPointF &second);
    void endTouch(bool cancelled);

    CameraRotator &camera;
    TouchGesture gesture = TouchGesture::None;
    QPointF touchStart;
    float lastSpread = 0.0f;
};

#pragma once

#include "camera/CameraRotator.h"
#include "render/PassViews.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QVector>

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QTouchEvent;

// Every hand besides the three-button mouse: modifier drags for touchpads and
// one-button mice, the keyboard, trackpad pinches and touch screens, and the
// help over the scene, which the next input hides. Each input becomes one of
// the camera's own steps, so that clamps and factors stay in the camera; what
// concerns the scene (a pick, another object, a view) is asked of the window
// through signals.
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

    // Without a scene (OpenGL too old for it) every input is ignored.
    void setSceneShown(bool shown) { sceneShown = shown; }
    bool isHelpShown() const { return helpShown; }

    // True when the press is used up here and the window's own steps for
    // its button must not run: there is no scene, the press hid the help, or
    // it started a Ctrl or Shift left drag, which then never picks.
    bool mousePress(const QMouseEvent *event);
    // True when a wheel turn is used up here: there is no scene to zoom, or
    // the turn hid the help, as any other input does.
    bool wheel();
    // True when the key meant something here, if only to be ignored.
    bool keyPress(const QKeyEvent *event);
    // Remembered, to tell a held key's repeat from a new press.
    void keyRelease(const QKeyEvent *event);
    // True for the pinch; other native gestures are left to Qt.
    bool nativeGesture(const QNativeGestureEvent *event);
    // Takes every touch event: a tap picks, one finger orbits, two pan and pinch.
    void touch(QTouchEvent *event);

signals:
    // At the touch's exact position, in logical pixels.
    void tapped(const QPointF &at);
    // Tab: the next object in the scene's order (+1); Shift+Tab the one before (-1).
    void objectStepRequested(int step);
    void viewRequested(PassViews::View view);
    // O: the stencil shell or the screen-space outline.
    void outlineMethodToggled();
    // [ and ]: the screen-space band one logical pixel narrower or wider.
    void outlineWidthStepped(int pixels);
    // S: both outlines on one frame, split through the selected object.
    void splitToggled();
    void helpChanged();
    // Ctrl+Q, or the platform's own key to quit.
    void quitRequested();
    // Ctrl+O, or the platform's own key to open a file.
    void openRequested();
    // B: back from a model to the house and the tree.
    void builtInSceneRequested();
    // Esc: an import that runs ends, or the line of the last one goes away.
    void cancelRequested();
    // F2: the selected object's first label is to be written in place.
    void labelEditRequested();

private:
    enum class TouchGesture
    {
        None,
        MaybeTap,
        Orbit,
        TwoFingers,
        // The touch hid the help: it does nothing more until every finger is up.
        HidingHelp
    };

    bool endsAtTheHelp();
    bool startModifiedDrag(const QMouseEvent *event);
    bool isRepeat(const QKeyEvent *event) const;
    bool answerKey(const QKeyEvent *event);
    bool moveCamera(const QKeyEvent *event);
    void setHelpShown(bool shown);
    static QVector<QPointF> fingersDown(const QTouchEvent *event);
    void followFingers(const QTouchEvent *event);
    void followOneFinger(const QPointF &at);
    void followTwoFingers(const QPointF &first, const QPointF &second);
    void endTouch(bool cancelled);

    CameraRotator &camera;
    bool sceneShown = true;
    // The table of controls over the scene, from F1 or ? to the next input.
    bool helpShown = false;
    // The last key released, and when, in the window system's time.
    int releasedKey = 0;
    quint64 releaseTime = 0;
    TouchGesture gesture = TouchGesture::None;
    QPointF touchStart;
    float lastSpread = 0.0f;
};

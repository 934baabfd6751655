#include "app/SceneControls.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QTouchEvent>
#include <optional>

namespace {

// Pressed alone, these only prepare another key or a click: Shift comes
// before the ? of many layouts, Ctrl before a drag.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool isHelpKey(int key)
{
    return key == Qt::Key_F1 || key == Qt::Key_Question;
}

// The digits, letters and brackets that set what the frame shows are the
// viewer's own only without Ctrl, Alt or Meta; with one they are someone
// else's shortcut.
bool isShortcut(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The digits 1 to 6, on the keypad too.
std::optional<PassViews::View> viewOfKey(const QKeyEvent *event)
{
    const int key = event->key();
    if (isShortcut(event) || key < Qt::Key_1 || key > Qt::Key_6)
        return std::nullopt;
    return static_cast<PassViews::View>(key - Qt::Key_0);
}

// The letters that switch something on or off.
bool isToggleKey(const QKeyEvent *event)
{
    const int key = event->key();
    return !isShortcut(event) && (key == Qt::Key_O || key == Qt::Key_S);
}

// [ and ], which step the screen-space band's width: -1, 1, or 0 for any other key.
int widthStepOfKey(const QKeyEvent *event)
{
    if (isShortcut(event))
        return 0;
    if (event->key() == Qt::Key_BracketLeft)
        return -1;
    return event->key() == Qt::Key_BracketRight ? 1 : 0;
}

} // namespace

SceneControls::SceneControls(CameraRotator &camera) : camera(camera) {}

bool SceneControls::mousePress(const QMouseEvent *event)
{
    return endsAtTheHelp() || startModifiedDrag(event);
}

bool SceneControls::wheel()
{
    return endsAtTheHelp();
}

// Without a scene an input does nothing; with the help shown it only hides it.
bool SceneControls::endsAtTheHelp()
{
    if (!sceneShown)
        return true;
    if (!helpShown)
        return false;
    setHelpShown(false);
    return true;
}

bool SceneControls::startModifiedDrag(const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint at = event->pos();
    // Qt's Ctrl is the Command key on macOS, where Control + click already
    // arrives as a right press.
    if (event->modifiers() & Qt::ControlModifier) {
        camera.startRotating(at.x(), at.y());
        return true;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        camera.startPanning(at.x(), at.y());
        return true;
    }
    return false;
}

bool SceneControls::keyPress(const QKeyEvent *event)
{
    // As in every desktop program, whatever the window shows.
    if (event->matches(QKeySequence::Quit)) {
        emit quitRequested();
        return true;
    }
    if (!sceneShown)
        return false;
    if (isModifierKey(event->key()))
        return true;
    // A held toggle would flip at the repeat rate; held arrows and zoom keys
    // keep repeating.
    if (isRepeat(event) && (isHelpKey(event->key()) || viewOfKey(event) || isToggleKey(event)))
        return true;
    // F1 and ? hide the help as they show it; any other key hides it and
    // does nothing else.
    if (helpShown) {
        setHelpShown(false);
        return true;
    }
    return answerKey(event);
}

void SceneControls::keyRelease(const QKeyEvent *event)
{
    releasedKey = event->key();
    releaseTime = event->timestamp();
}

// An X server repeats a held key as a release and a press at the same time.
// Qt marks the pair by looking for the press right behind the release, which
// on a busy machine may not have arrived yet; the pair's one time still tells.
// Events that programs make carry no time.
bool SceneControls::isRepeat(const QKeyEvent *event) const
{
    return event->isAutoRepeat() || (event->timestamp() != 0 && event->key() == releasedKey &&
                                     event->timestamp() == releaseTime);
}

bool SceneControls::answerKey(const QKeyEvent *event)
{
    if (isHelpKey(event->key())) {
        setHelpShown(true);
        return true;
    }
    if (const std::optional<PassViews::View> view = viewOfKey(event)) {
        emit viewRequested(*view);
        return true;
    }
    if (isToggleKey(event)) {
        if (event->key() == Qt::Key_O)
            emit outlineMethodToggled();
        else
            emit splitToggled();
        return true;
    }
    if (const int step = widthStepOfKey(event)) {
        emit outlineWidthStepped(step);
        return true;
    }
    if (event->matches(QKeySequence::Open)) {
        emit openRequested();
        return true;
    }
    if (event->key() == Qt::Key_B && !isShortcut(event)) {
        emit builtInSceneRequested();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_F2:
        emit labelEditRequested();
        return true;
    case Qt::Key_Escape:
        emit cancelRequested();
        return true;
    case Qt::Key_Tab:
        emit objectStepRequested(1);
        return true;
    case Qt::Key_Backtab:
        emit objectStepRequested(-1);
        return true;
    case Qt::Key_Home:
        camera.reset();
        return true;
    default:
        return moveCamera(event);
    }
}

bool SceneControls::moveCamera(const QKeyEvent *event)
{
    // With Shift the arrows pan, as a right drag would; without, they turn
    // and tilt, as a middle drag would.
    const bool shifted = event->modifiers() & Qt::ShiftModifier;
    const auto step = [&](float dx, float dy) {
        if (shifted)
            camera.panBy(dx, dy);
        else
            camera.turnBy(dx, dy);
    };
    switch (event->key()) {
    case Qt::Key_Left:
        step(-keyStep, 0.0f);
        return true;
    case Qt::Key_Right:
        step(keyStep, 0.0f);
        return true;
    case Qt::Key_Up:
        step(0.0f, -keyStep);
        return true;
    case Qt::Key_Down:
        step(0.0f, keyStep);
        return true;
    // Keypad plus and minus arrive as these keys with the keypad modifier.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_PageUp:
        camera.zoom(wheelNotch);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
        camera.zoom(-wheelNotch);
        return true;
    default:
        return false;
    }
}

void SceneControls::setHelpShown(bool shown)
{
    helpShown = shown;
    emit helpChanged();
}

bool SceneControls::nativeGesture(const QNativeGestureEvent *event)
{
    if (!sceneShown || event->gestureType() != Qt::ZoomNativeGesture)
        return false;
    // value() is the step of the fingers' relative spread: positive when they
    // move apart, which brings the scene nearer, as a wheel turned away does.
    camera.zoom(wheelNotch * static_cast<float>(event->value()) / pinchPerNotch);
    return true;
}

void SceneControls::touch(QTouchEvent *event)
{
    event->accept();
    if (!sceneShown)
        return;
    switch (event->type()) {
    case QEvent::TouchBegin:
        if (helpShown) {
            setHelpShown(false);
            gesture = TouchGesture::HidingHelp;
            break;
        }
        followFingers(event);
        break;
    case QEvent::TouchUpdate:
        followFingers(event);
        break;
    case QEvent::TouchEnd:
        endTouch(false);
        break;
    case QEvent::TouchCancel:
        endTouch(true);
        break;
    default:
        break;
    }
}

QVector<QPointF> SceneControls::fingersDown(const QTouchEvent *event)
{
    QVector<QPointF> fingers;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    for (const QEventPoint &point : event->points())
        if (point.state() != QEventPoint::Released)
            fingers << point.position();
#else
    for (const QTouchEvent::TouchPoint &point : event->touchPoints())
        if (point.state() != Qt::TouchPointReleased)
            fingers << point.pos();
#endif
    return fingers;
}

void SceneControls::followFingers(const QTouchEvent *event)
{
    if (gesture == TouchGesture::HidingHelp)
        return;
    const QVector<QPointF> fingers = fingersDown(event);
    if (fingers.size() == 1)
        followOneFinger(fingers.first());
    else if (fingers.size() >= 2)
        followTwoFingers(fingers.at(0), fingers.at(1));
}

// A finger that stays within the platform's drag distance of where it went
// down is a tap; once it leaves that circle it orbits from where it went
// down, so that no motion is lost. A finger left over from a two-finger
// gesture does nothing until every finger is lifted.
void SceneControls::followOneFinger(const QPointF &at)
{
    switch (gesture) {
    case TouchGesture::None:
        gesture = TouchGesture::MaybeTap;
        touchStart = at;
        break;
    case TouchGesture::MaybeTap:
        if (QLineF(touchStart, at).length() <= QGuiApplication::styleHints()->startDragDistance())
            break;
        gesture = TouchGesture::Orbit;
        camera.startRotating(touchStart.x(), touchStart.y());
        camera.rotate(at.x(), at.y());
        break;
    case TouchGesture::Orbit:
        camera.rotate(at.x(), at.y());
        break;
    case TouchGesture::TwoFingers:
    case TouchGesture::HidingHelp:
        break;
    }
}

// Two fingers pan by the motion of their centre and zoom by the change of
// their spread, as a pinch on a trackpad does.
void SceneControls::followTwoFingers(const QPointF &first, const QPointF &second)
{
    const QPointF centre = (first + second) / 2.0;
    const float spread = static_cast<float>(QLineF(first, second).length());
    if (gesture != TouchGesture::TwoFingers) {
        camera.stopRotating();
        gesture = TouchGesture::TwoFingers;
        camera.startPanning(centre.x(), centre.y());
        lastSpread = spread;
        return;
    }
    camera.pan(centre.x(), centre.y());
    if (lastSpread > 0.0f && spread > 0.0f)
        camera.zoom(wheelNotch * (spread / lastSpread - 1.0f) / pinchPerNotch);
    lastSpread = spread;
}

void SceneControls::endTouch(bool cancelled)
{
    const bool tap = gesture == TouchGesture::MaybeTap && !cancelled;
    camera.stopRotating();
    camera.stopPanning();
    gesture = TouchGesture::None;
    if (tap)
        emit tapped(touchStart);
}

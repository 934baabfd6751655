#include "app/Widget.h"

#include "app/ControlsHelp.h"
#include "geometry/ColladaLoader.h"
#include "model/ImportOverlay.h"
#include "model/ModelCheck.h"
#include "model/ModelLabels.h"
#include "model/ModelScene.h"
#include "model/ObjectLookup.h"
#include "render/LabelPlacement.h"
#include "text/FontDescriptor.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QTouchEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QtMath>
#include <qopengl.h>
#include <utility>

namespace {

template <typename T> void deleteAndClear(T *&object)
{
    delete object;
    object = nullptr;
}

// A program from two shader resources, with `beforeLink` run on it before
// it links. A source that fails to compile or link is reported by Qt on the
// debug output; the draws then skip the program.
QOpenGLShaderProgram *newProgram(const QString &vertexShader, const QString &fragmentShader,
                                 void (*beforeLink)(QOpenGLShaderProgram &) = nullptr)
{
    auto *program = new QOpenGLShaderProgram;
    program->addShaderFromSourceFile(QOpenGLShader::Vertex, vertexShader);
    program->addShaderFromSourceFile(QOpenGLShader::Fragment, fragmentShader);
    if (beforeLink)
        beforeLink(*program);
    program->link();
    return program;
}

// Where the pointer is over `widget`, to a fraction of a logical pixel: on a
// screen of a fractional scale a device pixel is not a whole number of
// logical ones. Qt hands a widget its position rounded to a whole logical
// pixel, and the position in its window keeps the fraction. An event made
// for the widget alone (as tests make them) carries its own position as the
// window's too: only a window position within a pixel of the widget's is
// the same point, unrounded.
QPointF exactPosition(const QWidget *widget, const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QPointF local = event->position();
    const QPointF inWindow = event->scenePosition();
#else
    const QPointF local = event->localPos();
    const QPointF inWindow = event->windowPos();
#endif
    const QPointF unrounded = inWindow - QPointF(widget->mapTo(widget->window(), QPoint(0, 0)));
    const QPointF difference = unrounded - local;
    return qAbs(difference.x()) < 1.0 && qAbs(difference.y()) < 1.0 ? unrounded : local;
}

// The device pixel under a logical position. The window system's device
// pixels reach Qt divided by the pixel ratio, and multiplied back they may
// fall a rounding error short of the pixel's edge.
int devicePixelAt(qreal logical, qreal ratio)
{
    return qFloor(logical * ratio + 1e-6);
}

// The first local file of a drop; nothing for text, links or several files
// of which none is local.
QString droppedFile(const QMimeData *data)
{
    if (!data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

// The window above the caption, which the import's line must not cover.
QRect overlayArea(const QRect &window, const QVector<QRect> &labels)
{
    QRect area = window;
    for (const QRect &label : labels)
        if (label.top() > window.center().y())
            area.setBottom(qMin(area.bottom(), label.top() - 1));
    return area;
}

// Looked up when shown, so that the catalogue installed at start applies.
QString sceneTitle()
{
    return QCoreApplication::translate("Widget", "Stencil Outlining. OpenGL 3.3, Qt5, Quorrel");
}

} // namespace

// Just above the ground, so that the two never fight over depth.
const QVector3D Widget::housePosition(0.0f, 0.001f, 0.0f);
const QVector3D Widget::treePosition(3.0f, 0.0f, 3.0f);

Widget::Widget()
    : QOpenGLWidget(nullptr), cameraRotator(10.0f, 15.0f, 40.0f, 2.0f, 2.0f),
      builtInFraming(cameraRotator.startFraming()), controls(cameraRotator),
      houseTextEn(LabelPlacement::lines()[FontDescriptor::Latin].houseText),
      treeTextEn(LabelPlacement::lines()[FontDescriptor::Latin].treeText),
      houseTextRu(LabelPlacement::lines()[FontDescriptor::Cyrillic].houseText),
      treeTextRu(LabelPlacement::lines()[FontDescriptor::Cyrillic].treeText),
      houseTextZh(LabelPlacement::lines()[FontDescriptor::Chinese].houseText),
      treeTextZh(LabelPlacement::lines()[FontDescriptor::Chinese].treeText)
{
    setWindowTitle(sceneTitle());
    resize(512, 512);
    setAcceptDrops(true);
    connect(&cameraRotator, &CameraRotator::requestToRedraw, this, &Widget::onRotated);
    connect(this, &Widget::sizeChanged, &cameraRotator, &CameraRotator::onSizeChanged);

    setFocusPolicy(Qt::StrongFocus);
    // Touches that the widget accepts reach it as touches, not as a mouse.
    setAttribute(Qt::WA_AcceptTouchEvents);
    connect(&controls, &SceneControls::tapped, this, &Widget::pickAt);
    connect(&controls, &SceneControls::objectStepRequested, this, &Widget::onObjectStepRequested);
    connect(&controls, &SceneControls::viewRequested, this, &Widget::showView);
    connect(&controls, &SceneControls::outlineMethodToggled, this, &Widget::onOutlineMethodToggled);
    connect(&controls, &SceneControls::outlineWidthStepped, this, &Widget::onOutlineWidthStepped);
    connect(&controls, &SceneControls::splitToggled, this, &Widget::onSplitToggled);
    connect(&controls, &SceneControls::helpChanged, this, QOverload<>::of(&Widget::update));
    connect(&controls, &SceneControls::quitRequested, this, &Widget::close);
    connect(&controls, &SceneControls::openRequested, this, &Widget::openFileDialog);
    connect(&controls, &SceneControls::builtInSceneRequested, this, &Widget::showBuiltInScene);
    connect(&controls, &SceneControls::cancelRequested, this, &Widget::onCancelRequested);
    connect(&controls, &SceneControls::labelEditRequested, this, &Widget::editLabel);
    connect(&opener, &ModelOpener::opened, this, &Widget::onModelOpened);
    connect(&opener, &ModelOpener::changed, this, QOverload<>::of(&Widget::update));
}

Widget::~Widget()
{
    releaseGl();
}

// Qt destroys the widget's context when the widget moves to another window,
// and on some platforms when it changes screens. Everything made on it is
// deleted here, with it current, and the next initializeGL builds it again.
void Widget::releaseGl()
{
    // Also where nothing was built (no OpenGL 3.3): the context outlives this
    // class's part of the object, and its signal must not reach it then.
    if (QOpenGLContext *current = context())
        disconnect(current, &QOpenGLContext::aboutToBeDestroyed, this, &Widget::releaseGl);
    if (!defaultProgram)
        return;
    makeCurrent();
    passTimer.stop();
    passes = FramePasses();
    views.releaseGl();
    screenSpaceOutline.releaseGl();
    screenTriangle.destroy();
    modelScene.reset();
    deleteAndClear(ground);
    deleteAndClear(house);
    deleteAndClear(houseOutline);
    deleteAndClear(tree);
    deleteAndClear(treeOutline);
    deleteAndClear(latinFont);
    deleteAndClear(latinLabel);
    deleteAndClear(cyrillicFont);
    deleteAndClear(cyrillicLabel);
    deleteAndClear(chineseFont);
    deleteAndClear(chineseLabel);
    writtenLabels.releaseGl();
    deleteAndClear(fontProgram);
    deleteAndClear(outliningProgram);
    deleteAndClear(defaultProgram);
    pickFramebuffer.release();
    vertexArray.destroy();
    doneCurrent();
}

bool Widget::event(QEvent *event)
{
    // Qt makes the context at the first resize or show that finds none: at
    // the start, and again after the widget changed windows.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Resize || type == QEvent::Show) && !isValid())
        keepSamples();

    // Touches and pinches have no handler of their own in QWidget.
    switch (type) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        controls.touch(static_cast<QTouchEvent *>(event));
        return true;
    case QEvent::NativeGesture:
        if (controls.nativeGesture(static_cast<QNativeGestureEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QOpenGLWidget::event(event);
}

bool Widget::focusNextPrevChild(bool)
{
    return false;
}

void Widget::showEvent(QShowEvent *event)
{
    QOpenGLWidget::showEvent(event);
    setFocus(Qt::ActiveWindowFocusReason);
    activateWindow();
}

// QOpenGLWidget asks for its context without the sample count and then takes
// the context's format as its own, so the context it makes after a window
// change would draw without multisampling unless the count is put back.
void Widget::keepSamples()
{
    if (requestedSamples < 0) {
        requestedSamples = format().samples();
        return;
    }
    QSurfaceFormat restored = format();
    restored.setSamples(requestedSamples);
    setFormat(restored);
}

QSurfaceFormat Widget::requestedFormat()
{
    QSurfaceFormat format;
    format.setSamples(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
#ifdef Q_OS_MACOS
    // The only context there that compiles "#version 330" is a core profile.
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
#endif
    return format;
}

void Widget::prepareApplicationFormat()
{
#ifdef Q_OS_MACOS
    QSurfaceFormat::setDefaultFormat(requestedFormat());
#endif
}

void Widget::onRotated()
{
    viewMatrix = cameraRotator.viewMatrix();
    // A model's planes follow the camera's distance.
    if (modelFraming)
        updateProjection();
    update();
}

void Widget::initializeGL()
{
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &Widget::releaseGl);
    initializeOpenGLFunctions();
    const bool sceneShown = openGL.check(*context());
    controls.setSceneShown(sceneShown);
    if (!sceneShown)
        return;
    vertexArray.create();
    vertexArray.bind();
    setGlobalState();
    buildScenePrograms();
    viewMatrix = cameraRotator.viewMatrix();
    createSceneObjects();
    createLabels();
    builtInObjects =
        BuiltInObjects({ground, house, tree, houseOutline, treeOutline, defaultProgram});
    if (model)
        buildModelScene();
    if (framesTimed)
        passTimer.start();
    usePasses();
    placeLabels();
    screenTriangle.create();
    views.createGl(outliningProgram, screenTriangle);
    screenSpaceOutline.createGl(&screenTriangle);
    // A context that replaces an earlier one need not get a resizeGL.
    if (frameSize.isValid())
        pickFramebuffer.resize(frameSize);
}

// Every frame relies on this state; a frame that changes part of it restores it.
void Widget::setGlobalState()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
    glEnable(GL_BLEND);
    // Colours blend by source alpha; alpha itself only ever grows, so a window
    // composited with its alpha (Wayland, macOS) stays opaque at glyph edges.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Widget::buildScenePrograms()
{
    defaultProgram = newProgram(":/Assets/Shaders/default.vert", ":/Assets/Shaders/default.frag");
    outliningProgram =
        newProgram(":/Assets/Shaders/outlining.vert", ":/Assets/Shaders/outlining.frag");
}

void Widget::createSceneObjects()
{
    const ColladaLoader loader;
    ground = new TexturedObject(defaultProgram, loader.load(":/Assets/Models/Ground.dae"),
                                ":/Assets/Models/Ground.png");

    house = new TexturedObject(defaultProgram, loader.load(":/Assets/Models/House.dae"),
                               ":/Assets/Models/House.png");
    house->position = housePosition;
    houseOutline =
        new OutlineObject(outliningProgram, loader.load(":/Assets/Models/HouseOutline.dae"));
    houseOutline->position = house->position;

    tree = new TexturedObject(defaultProgram, loader.load(":/Assets/Models/Tree.dae"),
                              ":/Assets/Models/Tree.png");
    tree->position = treePosition;
    treeOutline =
        new OutlineObject(outliningProgram, loader.load(":/Assets/Models/TreeOutline.dae"));
    treeOutline->position = tree->position;
}

void Widget::createLabels()
{
    fontProgram = newProgram(":/Assets/Shaders/font.vert", ":/Assets/Shaders/font.frag",
                             BitmapFont::bindAttributeLocations);

    latinFont = new BitmapFont(fontProgram, ":/Assets/Fonts/Candara.fnt",
                               ":/Assets/Fonts/Candara.png", FontDescriptor::Latin);
    latinLabel = new TextLabel(latinFont, houseTextEn);
    cyrillicFont = new BitmapFont(fontProgram, ":/Assets/Fonts/CyrillicSans.fnt",
                                  ":/Assets/Fonts/CyrillicSans.png", FontDescriptor::Cyrillic);
    cyrillicLabel = new TextLabel(cyrillicFont, houseTextRu);
    chineseFont = new BitmapFont(fontProgram, ":/Assets/Fonts/fireflysung.fnt",
                                 ":/Assets/Fonts/fireflysung.png", FontDescriptor::Chinese);
    chineseLabel = new TextLabel(chineseFont, houseTextZh);
    writtenLabels.createGl(fontProgram);
}

// The passes draw what is shown: the model where one is, else the built-in scene.
void Widget::usePasses()
{
    if (modelScene)
        passes = FramePasses({modelScene.get(),
                              houseOutline,
                              &screenSpaceOutline,
                              {},
                              {writtenLabels.firstLine(), writtenLabels.secondLine()},
                              fontProgram});
    else
        passes = FramePasses({&builtInObjects,
                              houseOutline,
                              &screenSpaceOutline,
                              {latinLabel, cyrillicLabel, chineseLabel},
                              {writtenLabels.firstLine()},
                              fontProgram});
    if (passTimer.isRunning())
        passes.setTimer(&passTimer);
}

// Needs the context current.
void Widget::buildModelScene()
{
    modelScene =
        std::make_unique<ModelScene>(*model, *modelFraming, defaultProgram, outliningProgram);
}

void Widget::placeLabels()
{
    if (modelScene) {
        placeModelLabels();
        return;
    }
    const bool houseSelected = selected == 0;
    const QVector3D &object = houseSelected ? house->position : tree->position;
    const std::array<TextLabel *, 3> labels = {latinLabel, cyrillicLabel, chineseLabel};
    for (int script = 0; script < int(labels.size()); ++script) {
        const LabelPlacement::Line &line = LabelPlacement::lines()[script];
        labels[script]->setPosition(LabelPlacement::position(line, object, houseSelected));
        labels[script]->setText(LabelPlacement::text(line, houseSelected));
    }
    // A written first line stands in for the English greeting.
    prepareFirstLine(1.0f)->setPosition(LabelPlacement::position(
        LabelPlacement::lines()[FontDescriptor::Latin], object, houseSelected));
    if (writtenLabels.replacesFirstLine(selected))
        latinLabel->setText(QString());
}

void Widget::placeModelLabels()
{
    const PackedModel::Object &object = modelScene->object(selected);
    const float scale = modelFraming->scale();
    ShapedLabel *triangles = writtenLabels.secondLine();
    triangles->setText(ModelLabels::triangles(objectTriangles(selected)));
    triangles->setScale(scale);
    triangles->setPosition(ModelLabels::position(ModelLabels::Triangles, object.minimum,
                                                 object.maximum, triangles->width(), scale));
    ShapedLabel *name = prepareFirstLine(scale);
    name->setPosition(ModelLabels::position(ModelLabels::Name, object.minimum, object.maximum,
                                            name->width(), scale));
}

// The first line drawn from run-time fields, with the caret while it is
// edited; empty where the object's own baked greeting shows instead. Its
// place is the caller's, which may need its width.
ShapedLabel *Widget::prepareFirstLine(float scale)
{
    ShapedLabel *label = writtenLabels.firstLine();
    const bool shown = showsModel() || writtenLabels.replacesFirstLine(selected);
    label->setScale(scale);
    label->setText(shown ? firstLabelText() : QString());
    label->setCaret(writtenLabels.caret(selected));
    label->setSelected(writtenLabels.isAllSelected(selected));
    return label;
}

void Widget::resizeGL(int w, int h)
{
    if (!openGL.isMet())
        return;
    // Qt hands over logical pixels; the framebuffer has device pixels.
    frameSize = deviceSize(w, h);
    viewSize = QSize(w, h);
    glViewport(0, 0, frameSize.width(), frameSize.height());
    // Home frames a model for the window's shape, and so does a camera not
    // yet moved.
    if (modelFraming) {
        const bool unmoved = cameraRotator.isAtStart();
        cameraRotator.setStart(modelFraming->cameraFraming(aspectRatio()));
        if (unmoved)
            cameraRotator.reset();
    }
    updateProjection();
    emit sizeChanged(static_cast<float>(w), static_cast<float>(h));
    pickFramebuffer.resize(frameSize);
}

// A collapsed window has no aspect ratio; 0 / 0 would fill the projection with NaNs.
float Widget::aspectRatio() const
{
    const QSize size = viewSize.isValid() ? viewSize : this->size();
    return size.height() > 0 ? static_cast<float>(size.width()) / static_cast<float>(size.height())
                             : 1.0f;
}

// The built-in scene lies within 0.1 to 500 units of the eye; a model's
// planes hold it from wherever the camera stands.
void Widget::updateProjection()
{
    float nearPlane = 0.1f, farPlane = 500.0f;
    if (modelFraming) {
        const ModelFraming::Planes planes = modelFraming->planes(cameraRotator.eyeDistance());
        nearPlane = planes.nearPlane;
        farPlane = planes.farPlane;
    }
    projMatrix.setToIdentity();
    projMatrix.perspective(50.0f, aspectRatio(), nearPlane, farPlane);
}

// Logical pixels in device pixels, as Qt sizes the widget's own framebuffer.
QSize Widget::deviceSize(int w, int h) const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qMax(1, qRound(w * ratio)), qMax(1, qRound(h * ratio)));
}

void Widget::paintGL()
{
    if (!openGL.isMet()) {
        QPainter painter(this);
        openGL.paintShortfall(painter, rect());
        return;
    }
    QElapsedTimer issuing;
    issuing.start();
    passTimer.beginFrame(++framesDrawn);
    drawScene();
    reportTimedFrames(passTimer.endFrame(double(issuing.nsecsElapsed()) / 1.0e6));
}

void Widget::drainTimedFrames()
{
    makeCurrent();
    reportTimedFrames(passTimer.drain());
    doneCurrent();
}

void Widget::reportTimedFrames(const std::vector<PassTimer::TimedFrame> &frames)
{
    for (const PassTimer::TimedFrame &frame : frames)
        emit frameTimed(frame.serial, frame.figures);
}

void Widget::drawScene()
{
    // The previous frame left the stencil write mask at 0x00; the clear needs all bits.
    glStencilMask(0xFF);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    projViewMatrix = projMatrix * viewMatrix;
    views.draw(passes, projViewMatrix, selected, devicePixelRatioF());

    glStencilMask(0x00);
    if (clickPending) {
        const PassTimer::Scope timed(&passTimer, PassTimer::Pass::Pick);
        pick();
    }
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    if (controls.isHelpShown() || views.hasCaption() || ImportOverlay::isShown(opener))
        paintOverlays();
}

// The view's caption, the import's line and the help, over the GL frame. QPainter draws with
// client-side vertex arrays, which a bound buffer or vertex array object
// would take over, and it leaves GL's defaults behind: the frame's vertex
// array and global state are set again afterwards.
void Widget::paintOverlays()
{
    vertexArray.release();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    {
        QPainter painter(this);
        views.paintCaption(painter, rect());
        QVector<QRect> keepClear = views.shownLabelAreas(rect());
        const QRect importArea = overlayArea(rect(), keepClear);
        ImportOverlay::paint(painter, importArea, opener);
        keepClear.append(ImportOverlay::panel(importArea, opener));
        if (controls.isHelpShown())
            help.paint(painter, rect(), keepClear);
    }
    vertexArray.bind();
    setGlobalState();
    // GL starts with multisampling on, and QPainter turns it off at its end.
    glEnable(GL_MULTISAMPLE);
}

void Widget::mousePressEvent(QMouseEvent *event)
{
    if (controls.mousePress(event))
        return;
    const QPoint at = event->pos();
    switch (event->button()) {
    case Qt::RightButton:
        cameraRotator.startPanning(at.x(), at.y());
        break;
    case Qt::MiddleButton:
        cameraRotator.startRotating(at.x(), at.y());
        break;
    case Qt::LeftButton:
        pickAt(exactPosition(this, event));
        break;
    default:
        break;
    }
}

// A pick at the end of the next frame, of the device pixel under `at`.
void Widget::pickAt(const QPointF &at)
{
    const qreal ratio = devicePixelRatioF();
    const QSize device = deviceSize(width(), height());
    clickX = devicePixelAt(at.x(), ratio);
    // OpenGL counts rows from the bottom.
    clickY = device.height() - 1 - devicePixelAt(at.y(), ratio);
    clickPending = true;
    update();
}

void Widget::keyPressEvent(QKeyEvent *event)
{
    if (editLabelKey(event))
        return;
    if (!controls.keyPress(event))
        QOpenGLWidget::keyPressEvent(event);
}

// While a label is edited every key is the editor's, except the chords that
// stay shortcuts (Ctrl+Q quits, Ctrl+O opens).
bool Widget::editLabelKey(QKeyEvent *event)
{
    if (!writtenLabels.isEditing())
        return false;
    const LabelEditor::Outcome outcome = writtenLabels.keyPress(*event);
    if (outcome == LabelEditor::Outcome::Ignored)
        return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (outcome != LabelEditor::Outcome::Edited)
        endLabelEditing();
    if (latinLabel)
        placeLabels();
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    update();
    return true;
}

void Widget::editLabel()
{
    writtenLabels.beginEditing(selected, firstLabelText());
    setAttribute(Qt::WA_InputMethodEnabled, true);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
    if (latinLabel)
        placeLabels();
    update();
}

void Widget::endLabelEditing()
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QGuiApplication::inputMethod()->reset();
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void Widget::writeLabel(const QString &text)
{
    writtenLabels.write(selected, text);
    if (latinLabel)
        placeLabels();
    update();
}

QString Widget::firstLabelText() const
{
    const QString own =
        showsModel()
            ? objectName(selected)
            : LabelPlacement::text(LabelPlacement::lines()[FontDescriptor::Latin], selected == 0);
    return writtenLabels.firstLineText(selected, own);
}

void Widget::inputMethodEvent(QInputMethodEvent *event)
{
    if (!writtenLabels.isEditing()) {
        QOpenGLWidget::inputMethodEvent(event);
        return;
    }
    writtenLabels.inputMethod(*event);
    event->accept();
    if (latinLabel)
        placeLabels();
    update();
}

QVariant Widget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return writtenLabels.isEditing();
    case Qt::ImCursorRectangle:
        return caretRectangle();
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText);
    default:
        return QOpenGLWidget::inputMethodQuery(query);
    }
}

// Where the input method's candidate window goes: at the caret, projected
// from the label's plane into the window's logical pixels.
QRect Widget::caretRectangle() const
{
    const ShapedLabel *label = writtenLabels.firstLine();
    if (!label || writtenLabels.caret(selected) < 0 || !viewSize.isValid())
        return QRect();
    const auto [top, bottom] = label->caretEnds();
    const auto toWindow = [&](const QVector3D &world) {
        const QVector3D ndc = projViewMatrix.map(world);
        return QPointF((ndc.x() + 1.0f) / 2.0f * viewSize.width(),
                       (1.0f - ndc.y()) / 2.0f * viewSize.height());
    };
    return QRectF(toWindow(top), toWindow(bottom))
        .normalized()
        .toAlignedRect()
        .adjusted(0, 0, 1, 0);
}

void Widget::keyReleaseEvent(QKeyEvent *event)
{
    controls.keyRelease(event);
    QOpenGLWidget::keyReleaseEvent(event);
}

void Widget::showView(PassViews::View view)
{
    views.show(view);
    update();
}

void Widget::setCaptionShown(bool shown)
{
    views.setCaptionShown(shown);
    update();
}

void Widget::selectObject(bool house)
{
    selectObjectAt(house ? 0 : 1);
}

void Widget::selectObjectAt(int index)
{
    if (index < 0 || index >= objectCount())
        return;
    select(index);
    update();
}

int Widget::objectCount() const
{
    return model ? int(model->meshes.size()) : 2;
}

QString Widget::objectName(int index) const
{
    if (index < 0 || index >= objectCount())
        return QString();
    if (!model)
        return index == 0 ? QStringLiteral("house") : QStringLiteral("tree");
    return ModelLabels::name(*model, index, modelFile);
}

int Widget::findObject(const QString &nameOrNumber) const
{
    QStringList names;
    for (int index = 0; index < objectCount(); ++index)
        names << objectName(index);
    return ObjectLookup::find(names, nameOrNumber);
}

int Widget::objectTriangles(int index) const
{
    if (index < 0 || index >= objectCount())
        return 0;
    if (!model) {
        static const std::array<int, 2> builtIn = {
            ColladaLoader::triangleCount(":/Assets/Models/House.dae"),
            ColladaLoader::triangleCount(":/Assets/Models/Tree.dae")};
        return builtIn[std::size_t(index)];
    }
    return int(model->meshes[std::size_t(index)].indices.size() / 3);
}

void Widget::showModel(std::shared_ptr<const ModelData> shown, const QString &fileName)
{
    if (!shown) {
        qWarning().noquote() << QStringLiteral("Cannot show %1: no model").arg(fileName);
        return;
    }
    const ModelCheck check(*shown);
    if (!check.isShowable()) {
        qWarning().noquote() << QStringLiteral("Cannot show %1: %2").arg(fileName, check.whyNot());
        return;
    }
    model = std::move(shown);
    modelFile = fileName;
    forgetWrittenLabels();
    modelFraming.emplace(check.minimum(), check.maximum());
    if (defaultProgram) {
        makeCurrent();
        modelScene.reset();
        buildModelScene();
        usePasses();
        doneCurrent();
    }
    cameraRotator.frame(modelFraming->cameraFraming(aspectRatio()));
    select(0);
    views.setModelShown(true);
    //: The window's title while a model is shown: %1 is its file name, %2 the title.
    setWindowTitle(tr("%1 — %2").arg(QFileInfo(fileName).fileName(), sceneTitle()));
    update();
}

void Widget::showBuiltInScene()
{
    if (defaultProgram) {
        makeCurrent();
        modelScene.reset();
        usePasses();
        doneCurrent();
    }
    model.reset();
    modelFile.clear();
    modelFraming.reset();
    forgetWrittenLabels();
    cameraRotator.frame(builtInFraming);
    updateProjection();
    select(0);
    views.setModelShown(false);
    setWindowTitle(sceneTitle());
    update();
}

void Widget::openModel(const QString &path, const QString &selection,
                       const std::optional<QString> &label)
{
    pendingSelection = selection;
    pendingLabel = label;
    opener.open(path);
}

// Another scene's objects are other objects.
void Widget::forgetWrittenLabels()
{
    if (writtenLabels.isEditing())
        endLabelEditing();
    writtenLabels.forgetWritten();
}

void Widget::onModelOpened(std::shared_ptr<const ModelData> opened, const QString &path)
{
    showModel(std::move(opened), path);
    const QString selection = std::exchange(pendingSelection, QString());
    const std::optional<QString> label = std::exchange(pendingLabel, std::nullopt);
    if (!showsModel())
        return;
    if (!selection.isEmpty()) {
        const int found = findObject(selection);
        if (found < 0) {
            opener.report(ObjectLookup::notFound(selection, path, objectCount()));
            return;
        }
        selectObjectAt(found);
    }
    if (label)
        writeLabel(*label);
}

// Qt's own dialog where the platform has none, window-modal, so that the
// scene keeps drawing behind it.
void Widget::openFileDialog()
{
    auto *dialog =
        new QFileDialog(this, tr("Open a model"), QString(), ModelOpener::fileDialogFilter());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &file) { openModel(file); });
    dialog->open();
}

// Esc ends an import that runs, or else puts away the line of the last one.
void Widget::onCancelRequested()
{
    if (!opener.cancel())
        opener.dismissMessage();
}

void Widget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Widget::dropEvent(QDropEvent *event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    openModel(file);
}

void Widget::orbitCamera(float degrees)
{
    cameraRotator.orbit(degrees);
}

// Forwards or backwards through the objects, round from the last to the first.
void Widget::onObjectStepRequested(int step)
{
    const int count = objectCount();
    selectObjectAt(((selected + step) % count + count) % count);
}

void Widget::setOutlineStyle(OutlineStyle style)
{
    style.width = qBound(OutlineStyle::minimumWidth, style.width, OutlineStyle::maximumWidth);
    views.setOutlineStyle(style);
    update();
}

void Widget::onOutlineMethodToggled()
{
    OutlineStyle style = outlineStyle();
    style.method =
        style.method == OutlineMethod::Shell ? OutlineMethod::ScreenSpace : OutlineMethod::Shell;
    setOutlineStyle(style);
}

void Widget::onOutlineWidthStepped(int pixels)
{
    OutlineStyle style = outlineStyle();
    style.width += pixels;
    setOutlineStyle(style);
}

void Widget::onSplitToggled()
{
    OutlineStyle style = outlineStyle();
    style.split = !style.split;
    setOutlineStyle(style);
}

void Widget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    cameraRotator.rotate(at.x(), at.y());
    cameraRotator.pan(at.x(), at.y());
}

void Widget::mouseReleaseEvent(QMouseEvent *)
{
    cameraRotator.stopRotating();
    cameraRotator.stopPanning();
}

// Fine wheels and touchpads send fractions of a notch (less than 120) in
// angleDelta, on Qt 5 and 6 alike; each zooms in proportion, so nothing is
// rounded away or counted twice. A sideways scroll is ignored.
void Widget::wheelEvent(QWheelEvent *event)
{
    if (controls.wheel())
        return;
    cameraRotator.zoom(static_cast<float>(event->angleDelta().y()));
}

// The clicked pixel, within a pick framebuffer that a change of the pixel
// ratio since the click may have made smaller.
QPoint Widget::pickPixel() const
{
    const QSize &size = pickFramebuffer.size();
    return QPoint(qBound(0, clickX, size.width() - 1), qBound(0, clickY, size.height() - 1));
}

// Draws each object in its pick colour off screen and reads the colour under
// the click. The pixel ratio changes without a resize when the
// window moves to another monitor or its output's scale changes; Qt then
// rebuilds its own framebuffer but calls no resizeGL, so the pick image is
// matched to the widget before each pick.
void Widget::pick()
{
    frameSize = deviceSize(width(), height());
    pickFramebuffer.resize(frameSize);
    const PickFramebuffer::Pixel pixel = pickFramebuffer.read(
        pickPixel(), [this] { passes.drawPickColours(projViewMatrix); },
        defaultFramebufferObject());
    const int object = passes.objectOf(pixel);
    if (object >= 0)
        select(object);
    clickPending = false;
    update();
}

// Selects an object, with the labels' places and texts.
void Widget::select(int index)
{
    // What was written over the object left behind is kept.
    if (writtenLabels.isEditing() && index != selected) {
        writtenLabels.keepEditing();
        endLabelEditing();
    }
    selected = index;
    // Before the context exists there are no labels yet; they are placed when made.
    if (latinLabel)
        placeLabels();
}

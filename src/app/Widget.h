#pragma once

#include "app/ControlsHelp.h"
#include "app/OpenGLRequirement.h"
#include "app/SceneControls.h"
#include "app/WrittenLabels.h"
#include "camera/CameraRotator.h"
#include "geometry/OutlineObject.h"
#include "geometry/TexturedObject.h"
#include "model/ModelData.h"
#include "model/ModelFraming.h"
#include "model/ModelOpener.h"
#include "render/BuiltInObjects.h"
#include "render/FramePasses.h"
#include "render/PassTimer.h"
#include "render/PassViews.h"
#include "render/PickFramebuffer.h"
#include "text/BitmapFont.h"
#include "text/TextLabel.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QString>
#include <QSurfaceFormat>
#include <array>
#include <memory>
#include <optional>

class ModelScene;

// The one window: owns the scene, the built-in one or a model, draws it with
// the selected object outlined through the stencil buffer, and turns mouse
// input into camera moves and click picks.
class Widget : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    Widget();
    ~Widget() override;

    // 8 samples, 24-bit depth, 8-bit stencil; everything else Qt's default,
    // except on macOS, whose default context is too old for the shaders.
    static QSurfaceFormat requestedFormat();
    // On macOS a core profile must be every context's default before the
    // application object exists, so that the contexts Qt makes internally
    // share with the window's; elsewhere the window asks for it alone.
    static void prepareApplicationFormat();

    // What the window shows: the frame, or one of the passes that build it.
    void showView(PassViews::View view);
    PassViews::View shownView() const { return views.shownView(); }
    // The pictures of how a frame is built show the views without captions.
    void setCaptionShown(bool shown);
    // The built-in scene's house (true) or tree.
    void selectObject(bool house);
    // The outline's method, the screen-space band's width (clamped to its
    // range) and the split frame; the pixel ratio is the window's own.
    void setOutlineStyle(OutlineStyle style);
    const OutlineStyle &outlineStyle() const { return views.outline(); }
    // Turns the camera about the scene's vertical axis, as an orbit does.
    void orbitCamera(float degrees);
    // Whether the context runs the viewer's shaders; false also before it exists.
    bool showsScene() const { return openGL.isMet(); }
    // Every frame drawn from a context made after this reports its CPU time
    // and its passes' GPU times through frameTimed(), once the GPU has them.
    void timeFrames() { framesTimed = true; }
    // Whether the frames are being timed: false before the context exists,
    // and where it has no timer queries.
    bool timesFrames() const { return passTimer.isRunning(); }
    // The serial of the last frame drawn, counted from 1; 0 before the first.
    quint64 lastFrameSerial() const { return framesDrawn; }
    // Reports every timed frame still in flight, waiting for the GPU: for the
    // end of a measurement, when no frame is measured any more.
    void drainTimedFrames();

    // Where the scene stands and how the camera sees it, for the tools that
    // draw about it.
    static const QVector3D housePosition;
    static const QVector3D treePosition;
    bool isHouseSelected() const { return !showsModel() && selected == 0; }

    // Shows `model` instead of the built-in scene or an earlier model, framed,
    // with its first object selected, before the context exists as after. A
    // model that cannot be shown leaves what is shown as it was, with one line
    // on the debug output. `fileName` names objects that have no name.
    void showModel(std::shared_ptr<const ModelData> model, const QString &fileName);
    // The built-in scene again, as at the start, the camera included.
    void showBuiltInScene();
    // Reads the model at `path` in the import's child process while the
    // scene shown stays, and shows it when it is ready, with the object that
    // `selection` names or numbers (ObjectLookup) selected, or the first,
    // and `label`, where given, written as its first label. A file that
    // cannot be shown leaves the scene, with one line saying why.
    void openModel(const QString &path, const QString &selection = QString(),
                   const std::optional<QString> &label = std::nullopt);
    const ModelOpener &modelOpener() const { return opener; }
    bool showsModel() const { return model != nullptr; }
    // The objects that a click, Tab and Shift+Tab choose from, counted from
    // 0: the built-in scene's house and tree, or a model's meshes in the
    // file's order.
    int objectCount() const;
    int selectedObject() const { return selected; }
    // An index outside the objects changes nothing.
    void selectObjectAt(int index);
    // What the label over the object says.
    QString objectName(int index) const;
    // The object that `nameOrNumber` names, or numbers from 1 (ObjectLookup);
    // -1 for none.
    int findObject(const QString &nameOrNumber) const;
    int objectTriangles(int index) const;
    // The selected object's first label: the English greeting, or a
    // model's name, until something is written there.
    void writeLabel(const QString &text);
    QString firstLabelText() const;
    // F2 edits the first label in place; Enter keeps, Esc cancels.
    void editLabel();
    bool isEditingLabel() const { return writtenLabels.isEditing(); }
    const QMatrix4x4 &cameraView() const { return viewMatrix; }
    const QMatrix4x4 &cameraProjection() const { return projMatrix; }

signals:
    void sizeChanged(float w, float h);
    void frameTimed(quint64 serial, const PassTimer::Frame &frame);

public slots:
    // Selects what is drawn at `at` (logical pixels) in the next frame, as a click does.
    void pickAt(const QPointF &at);

private slots:
    void onRotated();
    void onObjectStepRequested(int step);
    void onOutlineMethodToggled();
    void onOutlineWidthStepped(int pixels);
    void onSplitToggled();
    void onModelOpened(std::shared_ptr<const ModelData> opened, const QString &path);
    void openFileDialog();
    void onCancelRequested();

protected:
    bool event(QEvent *event) override;
    // Tab and Shift+Tab select another object instead of moving the focus.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // A model file dropped on the window opens.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Input methods compose Chinese, Japanese and more into a label being edited.
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    // The tests read private state through this.
    friend struct WidgetProbe;

    void releaseGl();
    void keepSamples();
    void setGlobalState();
    void buildScenePrograms();
    void createSceneObjects();
    void createLabels();
    void placeLabels();
    void placeModelLabels();
    ShapedLabel *prepareFirstLine(float scale);
    bool editLabelKey(QKeyEvent *event);
    void endLabelEditing();
    void forgetWrittenLabels();
    QRect caretRectangle() const;
    void buildModelScene();
    void usePasses();
    void updateProjection();
    float aspectRatio() const;
    QSize deviceSize(int w, int h) const;
    void drawScene();
    void reportTimedFrames(const std::vector<PassTimer::TimedFrame> &frames);
    void paintOverlays();
    void select(int index);
    void pick();
    QPoint pickPixel() const;

    // A core profile has no default vertex array object: this one stays bound
    // for the context's lifetime, and every draw still sets its own attributes.
    QOpenGLVertexArrayObject vertexArray;
    QOpenGLShaderProgram *defaultProgram = nullptr;
    QOpenGLShaderProgram *outliningProgram = nullptr;
    QMatrix4x4 projViewMatrix;
    QMatrix4x4 projMatrix;
    QMatrix4x4 viewMatrix;
    TexturedObject *ground = nullptr;
    TexturedObject *house = nullptr;
    OutlineObject *houseOutline = nullptr;
    TexturedObject *tree = nullptr;
    OutlineObject *treeOutline = nullptr;
    BuiltInObjects builtInObjects;
    // The model shown, kept so that a new context builds its GPU side again.
    std::shared_ptr<const ModelData> model;
    QString modelFile;
    std::optional<ModelFraming> modelFraming;
    ModelOpener opener;
    // What the command line asked to select in the model being opened, and
    // to write as its label.
    QString pendingSelection;
    std::optional<QString> pendingLabel;
    std::unique_ptr<ModelScene> modelScene;
    // Every pass over the whole screen draws this one triangle.
    ScreenTriangle screenTriangle;
    ScreenSpaceOutline screenSpaceOutline;
    CameraRotator cameraRotator;
    // The built-in scene's start, for its return after a model.
    const CameraRotator::Framing builtInFraming;
    SceneControls controls;
    // Made with the scene on each context, emptied with it.
    FramePasses passes;
    PassViews views;
    ControlsHelp help;
    QOpenGLShaderProgram *fontProgram = nullptr;
    BitmapFont *latinFont = nullptr;
    TextLabel *latinLabel = nullptr;
    BitmapFont *cyrillicFont = nullptr;
    TextLabel *cyrillicLabel = nullptr;
    BitmapFont *chineseFont = nullptr;
    TextLabel *chineseLabel = nullptr;
    // A model's lines, and what the user writes over any object.
    WrittenLabels writtenLabels;
    QString houseTextEn;
    QString treeTextEn;
    QString houseTextRu;
    QString treeTextRu;
    QString houseTextZh;
    QString treeTextZh;
    PickFramebuffer pickFramebuffer;
    // The frame's viewport, in device pixels, which the pick image matches,
    // and in logical pixels, which the projection's aspect follows.
    QSize frameSize;
    QSize viewSize;
    bool clickPending = false;
    int clickX = 0;
    int clickY = 0;
    // The sample count the first context was asked for; -1 before that.
    int requestedSamples = -1;
    int selected = 0;
    // When the context cannot run the viewer's shaders, the window shows why
    // instead of the scene and ignores input.
    OpenGLRequirement openGL;
    bool framesTimed = false;
    PassTimer passTimer;
    quint64 framesDrawn = 0;
};

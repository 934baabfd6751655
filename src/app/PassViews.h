#pragma once

#include "app/FramePasses.h"

#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QString>
#include <QVector3D>
#include <memory>

class OutlineObject;
class QPainter;
class QRect;

// What the window shows, chosen with the keys 1 to 6: the frame, or one of
// the passes that build it, live under every camera move and selection.
// Views 2 to 5 are drawn without multisampling, so that each pixel holds one
// value, as the pick framebuffer does: the stencil and pick views come out
// two-valued and pure.
class PassViews
{
public:
    enum class View
    {
        Frame = 1,
        Stencil,
        Shell,
        Band,
        PickImage,
        DistanceField
    };

    PassViews();
    ~PassViews();

    void show(View view) { shown = view; }
    // The picture tool draws the views without their captions.
    void setCaptionShown(bool captionShown) { this->captionShown = captionShown; }
    bool hasCaption() const { return captionShown && shown != View::Frame; }

    // Needs the context that `outliningProgram` belongs to current.
    void createGl(QOpenGLShaderProgram *outliningProgram);
    void releaseGl();

    // Draws the current view over a frame just cleared; leaves the stencil
    // write mask at 0x00, like the frame.
    void draw(FramePasses &passes, const QMatrix4x4 &projView, bool houseSelected);
    // The name of the current view in the window's lower left corner.
    void paintCaption(QPainter &painter, const QRect &area) const;

    static QString caption(View view);
    // Where paintCaption() paints the view's caption, in logical pixels of `area`.
    static QRect captionArea(View view, const QRect &area);
    // The caption's box as painted now: empty when no caption shows.
    QRect shownCaptionArea(const QRect &area) const;

private:
    void clearToBlack();
    void drawWhereMarked();

    View shown = View::Frame;
    bool captionShown = true;
    // A flat quad over the whole window, drawn where the stencil holds 1.
    std::unique_ptr<OutlineObject> screenQuad;
    QVector3D outlineColor;
    QOpenGLFunctions *gl = nullptr;
};

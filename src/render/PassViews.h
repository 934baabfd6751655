#pragma once

#include "render/FramePasses.h"
#include "render/PassView.h"
#include "render/ScreenTriangle.h"

#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QRect>
#include <QString>
#include <QVector3D>
#include <QVector>
#include <array>
#include <memory>

class OutlineObject;
class QPainter;
class QRect;

// Draws the view the window shows, live under every camera move and
// selection. Views 2 to 5 are drawn without multisampling, so that each pixel holds one
// value, as the pick framebuffer does: the stencil and pick views come out
// two-valued and pure.
class PassViews
{
public:
    using View = PassView;

    PassViews();
    ~PassViews();

    void show(View view) { shown = view; }
    View shownView() const { return shown; }
    // How the frame outlines the selected object; views 2 to 4 show the
    // steps of the method that is on.
    void setOutlineStyle(const OutlineStyle &style) { outlineStyle = style; }
    const OutlineStyle &outline() const { return outlineStyle; }
    // The picture tool draws the views without their captions.
    void setCaptionShown(bool captionShown) { this->captionShown = captionShown; }
    // Views 2 to 6, the frame outlined in screen space, and the split frame
    // have captions.
    bool hasCaption() const;
    bool showsSplitLabels() const;

    // Needs the context that `outliningProgram` belongs to current.
    void createGl(QOpenGLShaderProgram *outliningProgram, const ScreenTriangle &triangle);
    void releaseGl();

    // Draws the current view over a frame just cleared, the screen-space band
    // as wide as the window's `pixelRatio` makes it; leaves the stencil write
    // mask at 0x00, like the frame.
    void draw(FramePasses &passes, const QMatrix4x4 &projView, int selected, qreal pixelRatio);
    // The name of the current view in the window's lower left corner; on a
    // split frame, each half's method at the top of the half.
    void paintCaption(QPainter &painter, const QRect &area) const;

    // Whether the views show a model's objects rather than the house and the
    // tree, which the pick image's caption names by their colours.
    void setModelShown(bool shown) { modelShown = shown; }

    // Empty for the frame outlined by the shell alone.
    static QString caption(View view, const OutlineStyle &style = OutlineStyle(),
                           bool ofModel = false);
    // Where paintCaption() paints the view's caption, in logical pixels of `area`.
    static QRect captionArea(View view, const QRect &area,
                             const OutlineStyle &style = OutlineStyle(), bool ofModel = false);
    // Where paintCaption() paints the labels of a split frame's halves, left
    // then right, about the divider's logical column `divider` of `area`.
    static std::array<QRect, 2> splitLabelAreas(const QRect &area, const OutlineStyle &style,
                                                int divider);
    // The boxes of the caption and the split's labels as painted now; none
    // when nothing shows.
    QVector<QRect> shownLabelAreas(const QRect &area) const;

private:
    static std::array<QString, 2> splitLabels(const OutlineStyle &style);
    static bool isOutlineStep(View view);
    // Where the split's right half starts in `area`, in logical pixels, to a
    // fraction where the pixel ratio makes one.
    qreal divider(const QRect &area) const;
    bool drawsObjects(OutlineMethod method) const;
    void drawSplitStep(FramePasses &passes, const QMatrix4x4 &projView, int selected);
    void drawStepOnBlack(FramePasses &passes, const QMatrix4x4 &projView, int selected,
                         OutlineMethod method);
    static void paintLabel(QPainter &painter, const QRect &box, const QString &text);
    void clearToBlack();
    void drawWhereMarked();

    View shown = View::Frame;
    bool captionShown = true;
    bool modelShown = false;
    OutlineStyle outlineStyle;
    // Where the last frame drawn split, in device pixels; -1 before it and
    // while the frame is not split.
    int splitColumn = -1;
    // The screen triangle in one flat colour, drawn where the stencil holds 1.
    std::unique_ptr<OutlineObject> screenCover;
    QVector3D outlineColor;
    QOpenGLFunctions *gl = nullptr;
};

/*
 * Gives tests one handle through which to read a Widget's matrices, selection, programs and drawn
 * objects, and to call its resizing and GL state setup. Nothing is copied ahead of time: each call
 * reads the widget as it is at that moment.
 */
#pragma once

#include "app/Widget.h"

// Read access to the window's state for the tests, and the camera to drive.
struct WidgetProbe
{
    // Held by reference and not owned, so the widget must outlive the probe. The const on the
    // methods below does not reach through a reference, which is why they can hand out parts of
    // the widget that a test may change.
    Widget &widget;

    void resizeGL(int w, int h) const { widget.resizeGL(w, h); }
    CameraRotator &camera() const { return widget.cameraRotator; }
    const QMatrix4x4 &viewMatrix() const { return widget.viewMatrix; }
    const QMatrix4x4 &projMatrix() const { return widget.projMatrix; }
    const QMatrix4x4 &projViewMatrix() const { return widget.projViewMatrix; }
    bool houseSelected() const { return widget.isHouseSelected(); }
    // Index 1 counts as the tree only while no model is shown.
    bool treeSelected() const { return !widget.showsModel() && widget.selectedObject() == 1; }
    bool clickPending() const { return widget.clickPending; }
    bool helpShown() const { return widget.controls.isHelpShown(); }
    // Dereferenced without a check, like the objects and programs below, so the widget must have
    // created it first.
    const TexturedObject &ground() const { return *widget.ground; }
    const TexturedObject &house() const { return *widget.house; }
    const TexturedObject &tree() const { return *widget.tree; }
    OutlineObject &houseOutline() const { return *widget.houseOutline; }
    OutlineObject &treeOutline() const { return *widget.treeOutline; }
    // English, Russian and Chinese, from the top.
    std::array<const TextLabel *, 3> labels() const
    {
        return {widget.latinLabel, widget.cyrillicLabel, widget.chineseLabel};
    }
    // Over a model's selected object: its name, then its triangles; the
    // first also over the built-in scene's, once written.
    std::array<const ShapedLabel *, 2> shapedLabels() const
    {
        return {widget.writtenLabels.firstLine(), widget.writtenLabels.secondLine()};
    }
    GLuint pickFramebuffer() const { return widget.pickFramebuffer.handle(); }
    QOpenGLShaderProgram &defaultProgram() const { return *widget.defaultProgram; }
    QOpenGLShaderProgram &outliningProgram() const { return *widget.outliningProgram; }
    QOpenGLShaderProgram &fontProgram() const { return *widget.fontProgram; }
    const PassTimer &passTimer() const { return widget.passTimer; }
    FramePasses &passes() const { return widget.passes; }
    PassViews &views() const { return widget.views; }
    PickFramebuffer &pickTarget() const { return widget.pickFramebuffer; }
    void setGlobalState() const { widget.setGlobalState(); }
    ModelOpener &opener() const { return widget.opener; }
};

#pragma once

#include "app/Widget.h"

#include <QImage>
#include <QOpenGLExtraFunctions>

// What the frame's passes leave behind, read back from the GL buffers.
struct PassPictures
{
    // One byte per pixel: the stencil value after the selected object's pass.
    QImage stencil;
    // The selected object's outline shell drawn with no stencil test, and
    // drawn with the frame's stencil test: the band that reaches the screen.
    QImage shell;
    QImage band;
    // The pick framebuffer after a pick pass over the whole window.
    QImage pick;
};

// The viewer's window, which after a frame can read back the passes that
// built it. The pictures are taken inside paintGL, while the window's own
// multisampled framebuffer still holds the frame's stencil.
class PictureWidget : public Widget
{
public:
    // The next frame reads its passes back; takePasses() returns them.
    void capturePasses() { captureRequested = true; }
    PassPictures takePasses();

    bool houseIsSelected() const { return houseSelected; }
    // The window pixel (top-left origin) that the world point projects to.
    QPoint windowPixel(const QVector3D &world) const;
    QVector3D treePosition() const { return tree->position; }
    QVector3D housePosition() const { return house->position; }
    const QMatrix4x4 &cameraView() const { return viewMatrix; }
    BitmapFont *labelFont() const { return latinFont; }

protected:
    void paintGL() override;

private:
    void capture();
    void blitStencil(GLuint target);
    QImage outlineThroughStencil(GLenum stencilFunction);
    QImage readStencil();
    QImage readColour();
    QImage readPickImage();

    QOpenGLExtraFunctions gl;
    bool captureRequested = false;
    PassPictures passes;
};

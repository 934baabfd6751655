#pragma once

#include "PassPictures.h"
#include "app/Widget.h"

#include <QImage>
#include <QOpenGLExtraFunctions>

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
    QImage readColor();
    QImage readPickImage();

    QOpenGLExtraFunctions gl;
    bool captureRequested = false;
    PassPictures passes;
};

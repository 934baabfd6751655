#pragma once

#include <QImage>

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

#pragma once

#include <QString>

class QSize;
class QSurfaceFormat;

// Whether the OpenGL driver can draw a window of a given size: its texture,
// renderbuffer and viewport limits bound every framebuffer the window
// draws into, and its memory must hold the two that Qt makes for it, the
// multisampled one and the one it is resolved into for a grab. A driver
// short of memory makes an incomplete framebuffer, which draws nothing.
class FramebufferLimit
{
public:
    // Every OpenGL 3.3 driver draws at least this many device pixels on a
    // side, so smaller windows need not ask.
    static constexpr int guaranteedSide = 1024;

    // Empty when `deviceSize` can be drawn in `format`, else one phrase
    // saying why not. Asks a context of its own on an off-screen surface,
    // which needs the application object; a system without any context
    // is left to the window to tell.
    static QString shortfall(const QSize &deviceSize, const QSurfaceFormat &format);
};

#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

// After Qt's headers: Xlib's macros (CursorShape, None, …) would break them.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

// What draws OpenGL on an X server: GL_RENDERER of a context made there on a
// 1 × 1 pbuffer, which maps no window. Empty when no context can be made.
inline QString glxRenderer(const QString &displayName)
{
    Display *display = XOpenDisplay(displayName.toLocal8Bit().constData());
    if (!display)
        return QString();
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    QString renderer;
    if (configs && count > 0) {
        const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        const GLXPbuffer pbuffer = glXCreatePbuffer(display, configs[0], size);
        const GLXContext context =
            glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        if (context && glXMakeContextCurrent(display, pbuffer, pbuffer, context)) {
            renderer =
                QString::fromLatin1(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
            glXMakeContextCurrent(display, None, None, nullptr);
        }
        if (context)
            glXDestroyContext(display, context);
        glXDestroyPbuffer(display, pbuffer);
    }
    if (configs)
        XFree(configs);
    XCloseDisplay(display);
    return renderer;
}

// A renderer that draws every pass of a tile before the next tile, so that
// timer queries cannot part the passes.
inline bool isSoftwareRasterizer(const QString &renderer)
{
    for (const char *software : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (renderer.contains(QLatin1String(software), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

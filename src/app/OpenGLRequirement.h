#pragma once

#include <QString>

class QOpenGLContext;
class QPainter;
class QRect;

// The viewer's shaders are GLSL 330, so it needs OpenGL 3.3. Some virtual
// machines, remote desktops and old integrated GPUs offer less: the window
// then shows why instead of the scene.
class OpenGLRequirement
{
public:
    // Checks the current context, and says on the debug output what it
    // lacks. True when it runs the viewer.
    bool check(QOpenGLContext &context);
    bool isMet() const { return shortfall.isEmpty(); }

    // The line the check said, over the whole of `area`.
    void paintShortfall(QPainter &painter, const QRect &area) const;

    // The context's OpenGL version and renderer, as people name them.
    static QString offered(QOpenGLContext &context);
    // What the check says of a context that offers `offered`.
    static QString shortfallLine(const QString &offered);
    // `line` over the whole of `area`, wrapped within its width.
    static void paintLine(QPainter &painter, const QRect &area, const QString &line);

private:
    QString shortfall;
};

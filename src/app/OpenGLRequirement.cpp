#include "app/OpenGLRequirement.h"

#include <QCoreApplication>
#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QRect>

bool OpenGLRequirement::check(QOpenGLContext &context)
{
    shortfall.clear();
    if (!context.isOpenGLES() && context.format().version() >= qMakePair(3, 3))
        return true;
    shortfall = shortfallLine(offered(context));
    qWarning().noquote() << shortfall;
    return false;
}

// "OpenGL 2.1 (llvmpipe)": the version of the context and the renderer's name
// without the details that drivers add in parentheses.
QString OpenGLRequirement::offered(QOpenGLContext &context)
{
    const QSurfaceFormat format = context.format();
    const QString renderer = QString::fromLatin1(
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER)));
    // The name is cut at the first " (", or kept whole without one. It is filled in last, so a
    // "%1" in it would stay as text.
    return QStringLiteral("OpenGL %1%2.%3 (%4)")
        .arg(context.isOpenGLES() ? QStringLiteral("ES ") : QString())
        .arg(format.majorVersion())
        .arg(format.minorVersion())
        .arg(renderer.section(QStringLiteral(" ("), 0, 0));
}

QString OpenGLRequirement::shortfallLine(const QString &offered)
{
    //: %1 names the OpenGL version and renderer found, such as "OpenGL 2.1 (llvmpipe)".
    return QCoreApplication::translate("OpenGLRequirement",
                                       "OpenGL 3.3 or newer is needed; this system offers %1")
        .arg(offered);
}

void OpenGLRequirement::paintShortfall(QPainter &painter, const QRect &area) const
{
    paintLine(painter, area, shortfall);
}

// Unclipped: in a window too small for it, the line runs into the margin
// rather than losing its ends.
void OpenGLRequirement::paintLine(QPainter &painter, const QRect &area, const QString &line)
{
    painter.fillRect(area, QColor(51, 51, 51));
    painter.setPen(Qt::white);
    painter.drawText(area.adjusted(24, 24, -24, -24),
                     Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip, line);
}

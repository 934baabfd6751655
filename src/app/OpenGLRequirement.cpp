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
    //: %1 names the OpenGL version and renderer found, such as "OpenGL 2.1 (llvmpipe)".
    shortfall = QCoreApplication::translate("OpenGLRequirement",
                                            "OpenGL 3.3 or newer is needed; this system offers %1")
                    .arg(offered(context));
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
    return QStringLiteral("OpenGL %1%2.%3 (%4)")
        .arg(context.isOpenGLES() ? QStringLiteral("ES ") : QString())
        .arg(format.majorVersion())
        .arg(format.minorVersion())
        .arg(renderer.section(QStringLiteral(" ("), 0, 0));
}

void OpenGLRequirement::paintShortfall(QPainter &painter, const QRect &area) const
{
    painter.fillRect(area, QColor(51, 51, 51));
    painter.setPen(Qt::white);
    painter.drawText(area.adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                     shortfall);
}

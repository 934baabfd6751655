/*
 * A parentless window whose initializeGL resolves the OpenGL functions once, before the first
 * paintGL, which could not call glClear without them.
 */
#include "BaselineWidget.h"

#include "app/Widget.h"

BaselineWidget::BaselineWidget() : QOpenGLWidget(nullptr)
{
    setWindowTitle(QStringLiteral("Baseline"));
    setFormat(Widget::requestedFormat());
    resize(512, 512);
}

void BaselineWidget::initializeGL()
{
    initializeOpenGLFunctions();
}

void BaselineWidget::paintGL()
{
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

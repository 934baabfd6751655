#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

// The cheapest window the viewer could be: the viewer's surface format and
// size, a frame that only clears. The measurements compare the viewer with it.
class BaselineWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    BaselineWidget();

protected:
    void initializeGL() override;
    void paintGL() override;
};

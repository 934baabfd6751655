#include "app/Widget.h"

Widget::Widget()
    : QOpenGLWidget(nullptr), cameraRotator(10.0f, 15.0f, 40.0f, 2.0f, 2.0f),
      houseTextEn(QStringLiteral("Hello house!")), treeTextEn(QStringLiteral("Hello spruce!")),
      houseTextRu(QStringLiteral("Привет, дом!")), treeTextRu(QStringLiteral("Привет, ёлка!")),
      houseTextZh(QStringLiteral("你好回家！")), treeTextZh(QStringLiteral("云杉你好！"))
{
    setWindowTitle(QStringLiteral("Stencil Outlining. OpenGL 3.3, Qt5, Quorrel"));
    resize(512, 512);
    connect(&cameraRotator, &CameraRotator::requestToRedraw, this, &Widget::onRotated);
    connect(this, &Widget::sizeChanged, &cameraRotator, &CameraRotator::onSizeChanged);
}

Widget::~Widget() = default;

QSurfaceFormat Widget::requestedFormat()
{
    QSurfaceFormat format;
    format.setSamples(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

void Widget::onRotated()
{
    viewMatrix = cameraRotator.viewMatrix();
    update();
}

void Widget::initializeGL()
{
    initializeOpenGLFunctions();
}

void Widget::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h);
}

void Widget::paintGL()
{
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

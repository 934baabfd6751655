#include "app/PassViews.h"

#include "geometry/OutlineObject.h"

#include <QFontMetrics>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QPainter>
#include <QRect>

namespace {

constexpr int captionPixelSize = 12;
constexpr int captionMargin = 8;
constexpr int captionPadding = 6;

QFont captionFont()
{
    QFont font;
    font.setPixelSize(captionPixelSize);
    return font;
}

// Two triangles over the whole of clip space, for a draw with no transform.
MeshData screenQuadMesh()
{
    // Three floats a corner, already in clip space, so drawWhereMarked() passes an identity
    // matrix.
    static const float corners[] = {
        -1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f,  1.0f, 0.0f,
        -1.0f, -1.0f, 0.0f, 1.0f, 1.0f,  0.0f, -1.0f, 1.0f, 0.0f,
    };
    MeshData mesh;
    mesh.vertexCount = 6;
    // The outlining program declares a normal; the quad's corners serve, unused.
    for (QOpenGLBuffer *buffer : {&mesh.positionBuffer, &mesh.normalBuffer}) {
        buffer->create();
        buffer->bind();
        buffer->allocate(corners, sizeof(corners));
        buffer->release();
    }
    return mesh;
}

} // namespace

PassViews::PassViews() = default;

PassViews::~PassViews() = default;

void PassViews::createGl(QOpenGLShaderProgram *outliningProgram)
{
    gl = QOpenGLContext::currentContext()->functions();
    screenQuad = std::make_unique<OutlineObject>(outliningProgram, screenQuadMesh());
    // A new outline object starts in the colour every outline is drawn in.
    outlineColor = screenQuad->color;
}

void PassViews::releaseGl()
{
    screenQuad.reset();
    gl = nullptr;
}

void PassViews::draw(FramePasses &passes, const QMatrix4x4 &projView, bool houseSelected)
{
    if (shown == View::Frame || shown == View::DistanceField) {
        const auto labels = shown == View::Frame ? FramePasses::Labels::Coverage
                                                 : FramePasses::Labels::DistanceField;
        passes.drawFrame(projView, houseSelected, labels);
        return;
    }
    // One sample per pixel, written to all of its samples.
    gl->glDisable(GL_MULTISAMPLE);
    gl->glStencilMask(0x00);
    switch (shown) {
    case View::Stencil:
        passes.drawObjects(projView, houseSelected);
        clearToBlack();
        drawWhereMarked();
        break;
    case View::Shell:
        clearToBlack();
        passes.drawOutline(projView, houseSelected, GL_ALWAYS);
        break;
    case View::Band:
        passes.drawObjects(projView, houseSelected);
        clearToBlack();
        passes.drawOutline(projView, houseSelected, GL_NOTEQUAL);
        break;
    case View::PickImage:
        clearToBlack();
        passes.drawPickColours(projView);
        break;
    case View::Frame:
    case View::DistanceField:
        break;
    }
    gl->glEnable(GL_MULTISAMPLE);
}

// The colour only: depth and stencil keep what the passes drew.
void PassViews::clearToBlack()
{
    // The clear colour is context state and stays black afterwards; a later clear that wants
    // another colour must set it.
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

// OpenGL 3.3 cannot sample a stencil buffer, so the stencil test itself
// shows it: a white quad over the window, kept where the stencil holds 1.
void PassViews::drawWhereMarked()
{
    gl->glStencilFunc(GL_EQUAL, 1, 0xFF);
    // The objects' depths are still in the buffer and would hide the quad wherever something lies
    // nearer than it.
    gl->glDisable(GL_DEPTH_TEST);
    screenQuad->setColor(QVector3D(1.0f, 1.0f, 1.0f));
    screenQuad->draw(QMatrix4x4());
    // The colour lives in the program that the outlines share.
    screenQuad->setColor(outlineColor);
    gl->glEnable(GL_DEPTH_TEST);
    // Back to a test that passes everywhere, so that later draws are not limited to the marked
    // pixels.
    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
}

QString PassViews::caption(View view)
{
    switch (view) {
    case View::Frame:
        break;
    case View::Stencil:
        return QStringLiteral("2 · stencil buffer: 1 white, 0 black");
    case View::Shell:
        return QStringLiteral("3 · outline shell, no stencil test");
    case View::Band:
        return QStringLiteral("4 · band: the shell where the stencil is not 1");
    case View::PickImage:
        return QStringLiteral("5 · pick image: house red, tree green");
    case View::DistanceField:
        return QStringLiteral("6 · labels as their distance field");
    }
    return QString();
}

QRect PassViews::captionArea(View view, const QRect &area)
{
    const QFontMetrics metrics(captionFont());
    const QSize text(metrics.horizontalAdvance(caption(view)), metrics.height());
    const QSize box = text + QSize(2 * captionPadding, 2 * captionPadding);
    return QRect(
        QPoint(area.left() + captionMargin, area.bottom() - captionMargin - box.height() + 1), box);
}

QRect PassViews::shownCaptionArea(const QRect &area) const
{
    return hasCaption() ? captionArea(shown, area) : QRect();
}

void PassViews::paintCaption(QPainter &painter, const QRect &area) const
{
    if (!hasCaption())
        return;
    const QRect box = captionArea(shown, area);
    painter.save();
    painter.setFont(captionFont());
    // Grey, so that the box shows on the black views as well.
    painter.fillRect(box, QColor(64, 64, 64, 220));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, caption(shown));
    painter.restore();
}

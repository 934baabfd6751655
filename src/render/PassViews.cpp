#include "render/PassViews.h"

#include "geometry/OutlineObject.h"
#include "text/LineBreaks.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QOpenGLContext>
#include <QPainter>
#include <QRect>

namespace {

constexpr int captionPixelSize = 12;
constexpr int captionMargin = 8;
constexpr int captionPadding = 6;
// The narrowest window whose captions wrap to fit it. Narrower still, they
// run past its edge rather than fill a window too small for the help's
// note with lines.
constexpr int narrowestWrappingWidth = 300;

QFont captionFont()
{
    QFont font;
    font.setPixelSize(captionPixelSize);
    return font;
}

// The lines of a label whose box may be `boxWidth` wide. Wrapped again to
// the width of its own box, a label keeps its lines, so the painter finds
// them from the box alone.
QStringList labelLines(const QString &text, int boxWidth)
{
    const QFontMetrics metrics(captionFont());
    // A caption that fits stays one line, exactly as it is.
    if (metrics.horizontalAdvance(text) <= boxWidth - 2 * captionPadding)
        return {text};
    return LineBreaks::wrapped(
        text, boxWidth - 2 * captionPadding,
        [&metrics](const QString &line) { return metrics.horizontalAdvance(line); });
}

QSize labelBoxSize(const QString &text, int boxWidth)
{
    const QFontMetrics metrics(captionFont());
    const QStringList lines = labelLines(text, boxWidth);
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    const QSize size(width, metrics.height() + int(lines.size() - 1) * metrics.lineSpacing());
    return size + QSize(2 * captionPadding, 2 * captionPadding);
}

} // namespace

PassViews::PassViews() = default;

PassViews::~PassViews() = default;

void PassViews::createGl(QOpenGLShaderProgram *outliningProgram, const ScreenTriangle &triangle)
{
    gl = QOpenGLContext::currentContext()->functions();
    screenCover = std::make_unique<OutlineObject>(outliningProgram, triangle.mesh());
    // A new outline object starts in the colour every outline is drawn in.
    outlineColor = screenCover->color;
}

void PassViews::releaseGl()
{
    screenCover.reset();
    gl = nullptr;
}

void PassViews::draw(FramePasses &passes, const QMatrix4x4 &projView, int selected,
                     qreal pixelRatio)
{
    outlineStyle.pixelRatio = pixelRatio;
    splitColumn = outlineStyle.split ? passes.splitColumn(projView, selected) : -1;
    if (shown == View::Frame || shown == View::DistanceField) {
        const auto labels = shown == View::Frame ? FramePasses::Labels::Coverage
                                                 : FramePasses::Labels::DistanceField;
        passes.drawFrame(projView, selected, labels, outlineStyle);
        return;
    }
    // One sample per pixel, written to all of its samples.
    gl->glDisable(GL_MULTISAMPLE);
    gl->glStencilMask(0x00);
    if (isOutlineStep(shown) && outlineStyle.split) {
        drawSplitStep(passes, projView, selected);
    } else if (isOutlineStep(shown)) {
        if (drawsObjects(outlineStyle.method))
            passes.drawObjects(projView, selected);
        drawStepOnBlack(passes, projView, selected, outlineStyle.method);
    } else if (shown == View::PickImage) {
        clearToBlack();
        passes.drawPickColours(projView);
    }
    gl->glEnable(GL_MULTISAMPLE);
}

bool PassViews::isOutlineStep(View view)
{
    return view == View::Stencil || view == View::Outline || view == View::Band;
}

// Whether the step shown reads the stencil that the objects mark.
bool PassViews::drawsObjects(OutlineMethod method) const
{
    return shown == View::Band || (shown == View::Stencil && method == OutlineMethod::Shell);
}

// The objects mark the stencil across the whole window, where the halves
// read it; the halves are one outline pass, as on the split frame.
void PassViews::drawSplitStep(FramePasses &passes, const QMatrix4x4 &projView, int selected)
{
    // The shell's steps read the stencil wherever the screen-space ones do.
    if (drawsObjects(OutlineMethod::Shell))
        passes.drawObjects(projView, selected);
    passes.drawSplit(
        splitColumn, [&] { drawStepOnBlack(passes, projView, selected, OutlineMethod::Shell); },
        [&] { drawStepOnBlack(passes, projView, selected, OutlineMethod::ScreenSpace); });
}

// The stencil or the screen-space mask, the shell or the flood's distance,
// and either band where the stencil is not 1, each on black.
void PassViews::drawStepOnBlack(FramePasses &passes, const QMatrix4x4 &projView, int selected,
                                OutlineMethod method)
{
    using Show = ScreenSpaceOutline::Show;
    const float width = outlineStyle.deviceWidth();
    clearToBlack();
    const bool screenSpace = method == OutlineMethod::ScreenSpace;
    switch (shown) {
    case View::Stencil:
        if (screenSpace)
            passes.drawScreenSpaceOutline(projView, selected, width, Show::Mask, GL_ALWAYS);
        else
            drawWhereMarked();
        break;
    case View::Outline:
        if (screenSpace)
            passes.drawScreenSpaceOutline(projView, selected, width, Show::Distance, GL_ALWAYS);
        else
            passes.drawShell(projView, selected, GL_ALWAYS);
        break;
    case View::Band:
        if (screenSpace)
            passes.drawScreenSpaceOutline(projView, selected, width, Show::Band, GL_NOTEQUAL);
        else
            passes.drawShell(projView, selected, GL_NOTEQUAL);
        break;
    default:
        break;
    }
}

// The colour only: depth and stencil keep what the passes drew.
void PassViews::clearToBlack()
{
    GLfloat frameColor[4] = {};
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, frameColor);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glClearColor(frameColor[0], frameColor[1], frameColor[2], frameColor[3]);
}

// OpenGL 3.3 cannot sample a stencil buffer, so the stencil test itself
// shows it: the screen triangle in white, kept where the stencil holds 1.
void PassViews::drawWhereMarked()
{
    gl->glStencilFunc(GL_EQUAL, 1, 0xFF);
    gl->glDisable(GL_DEPTH_TEST);
    screenCover->setColor(QVector3D(1.0f, 1.0f, 1.0f));
    screenCover->draw(QMatrix4x4());
    // The colour lives in the program that the outlines share.
    screenCover->setColor(outlineColor);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
}

bool PassViews::hasCaption() const
{
    return captionShown &&
           (showsSplitLabels() || !caption(shown, outlineStyle, modelShown).isEmpty());
}

// Every view that outlines shows the split; the pick image has no outline.
bool PassViews::showsSplitLabels() const
{
    return outlineStyle.split && shown != View::PickImage;
}

QString PassViews::caption(View view, const OutlineStyle &style, bool ofModel)
{
    if (style.split) {
        switch (view) {
        case View::Stencil:
            //: Two views side by side, left of the bar the stencil method's.
            return QCoreApplication::translate("PassViews",
                                               "2 · stencil buffer | screen-space mask");
        case View::Outline:
            return QCoreApplication::translate("PassViews",
                                               "3 · outline shell | jump-flood distance");
        case View::Band:
            //: The band: the outline's ring of pixels, before it is coloured.
            return QCoreApplication::translate(
                "PassViews", "4 · each method's band, where the stencil is not 1");
        default:
            break;
        }
    }
    if (style.method == OutlineMethod::ScreenSpace) {
        const QString width = QString::number(style.width);
        switch (view) {
        case View::Frame:
            if (style.split)
                return QString();
            //: The finished frame; %1 is the outline's width in pixels.
            return QCoreApplication::translate("PassViews", "1 · screen-space outline, %1 px")
                .arg(width);
        case View::Stencil:
            return QCoreApplication::translate("PassViews",
                                               "2 · screen-space mask: the silhouette white");
        case View::Outline:
            return QCoreApplication::translate("PassViews",
                                               "3 · jump-flood distance: white beyond the band");
        case View::Band:
            return QCoreApplication::translate(
                       "PassViews", "4 · band: distance 0 to %1 px, where the stencil is not 1")
                .arg(width);
        default:
            break;
        }
    }
    switch (view) {
    case View::Frame:
        break;
    case View::Stencil:
        return QCoreApplication::translate("PassViews", "2 · stencil buffer: 1 white, 0 black");
    case View::Outline:
        //: The shell: the object's enlarged copy whose rim shows as the outline.
        return QCoreApplication::translate("PassViews", "3 · outline shell, no stencil test");
    case View::Band:
        return QCoreApplication::translate("PassViews",
                                           "4 · band: the shell where the stencil is not 1");
    case View::PickImage:
        return ofModel
                   ? QCoreApplication::translate("PassViews", "5 · pick image: a colour per object")
                   : QCoreApplication::translate("PassViews",
                                                 "5 · pick image: house red, tree green");
    case View::DistanceField:
        //: The labels' letters drawn as the signed distance field they are made from.
        return QCoreApplication::translate("PassViews", "6 · labels as their distance field");
    }
    return QString();
}

std::array<QString, 2> PassViews::splitLabels(const OutlineStyle &style)
{
    //: The labels either side of the split: the outline drawn by each method.
    return {QCoreApplication::translate("PassViews", "stencil shell"),
            QCoreApplication::translate("PassViews", "screen-space, %1 px").arg(style.width)};
}

// Wider than the window allows, a caption wraps onto more lines.
QRect PassViews::captionArea(View view, const QRect &area, const OutlineStyle &style, bool ofModel)
{
    const QSize box = labelBoxSize(caption(view, style, ofModel),
                                   qMax(area.width(), narrowestWrappingWidth) - 2 * captionMargin);
    return QRect(
        QPoint(area.left() + captionMargin, area.bottom() - captionMargin - box.height() + 1), box);
}

// Each label beside the divider, within the window where the divider nears
// its edge. Where the two are wider together than the window allows, the
// wider wraps first, to what the other leaves of the width, then both to half.
std::array<QRect, 2> PassViews::splitLabelAreas(const QRect &area, const OutlineStyle &style,
                                                int divider)
{
    const std::array<QString, 2> texts = splitLabels(style);
    const int top = area.top() + captionMargin;
    const int width = qMax(area.width(), narrowestWrappingWidth) - 3 * captionMargin;
    const int leftWidth = labelBoxSize(texts[0], width).width();
    const int rightWidth = labelBoxSize(texts[1], width).width();
    const int leftShare = qMin(leftWidth, qMax(width / 2, width - rightWidth));
    const QSize left = labelBoxSize(texts[0], leftShare);
    const QSize right = labelBoxSize(texts[1], width - left.width());
    const int rightEdge = area.right() + 1 - captionMargin;
    const int leftX = qMax(area.left() + captionMargin,
                           qMin(divider - captionMargin - left.width(),
                                rightEdge - right.width() - captionMargin - left.width()));
    // A left label held at the window's edge pushes the right one along:
    // the two never cover each other, in any language.
    const int rightX = qMax(qMin(divider + captionMargin, rightEdge - right.width()),
                            leftX + left.width() + captionMargin);
    return {QRect(QPoint(leftX, top), left), QRect(QPoint(rightX, top), right)};
}

qreal PassViews::divider(const QRect &area) const
{
    if (splitColumn < 0)
        return area.left() + area.width() / 2;
    return area.left() + splitColumn / outlineStyle.pixelRatio;
}

QVector<QRect> PassViews::shownLabelAreas(const QRect &area) const
{
    QVector<QRect> areas;
    if (!hasCaption())
        return areas;
    if (!caption(shown, outlineStyle, modelShown).isEmpty())
        areas.append(captionArea(shown, area, outlineStyle, modelShown));
    if (showsSplitLabels()) {
        for (const QRect &label : splitLabelAreas(area, outlineStyle, qRound(divider(area))))
            areas.append(label);
    }
    return areas;
}

void PassViews::paintCaption(QPainter &painter, const QRect &area) const
{
    if (!hasCaption())
        return;
    painter.save();
    painter.setFont(captionFont());
    const QString text = caption(shown, outlineStyle, modelShown);
    if (!text.isEmpty())
        paintLabel(painter, captionArea(shown, area, outlineStyle, modelShown), text);
    if (showsSplitLabels()) {
        // A logical pixel's width of the left half, ending where the right
        // half's first device column starts, marks where the methods meet.
        const qreal edge = divider(area);
        painter.fillRect(QRectF(edge - 1.0, area.top(), 1.0, area.height()),
                         QColor(255, 255, 255, 128));
        const std::array<QRect, 2> boxes = splitLabelAreas(area, outlineStyle, qRound(edge));
        const std::array<QString, 2> texts = splitLabels(outlineStyle);
        for (int half = 0; half < 2; ++half)
            paintLabel(painter, boxes[half], texts[half]);
    }
    painter.restore();
}

// Grey, so that the box shows on the black views as well. Each line is
// centred in the box, unclipped: the box is measured to hold its lines.
void PassViews::paintLabel(QPainter &painter, const QRect &box, const QString &text)
{
    painter.fillRect(box, QColor(64, 64, 64, 220));
    painter.setPen(Qt::white);
    const QFontMetrics metrics(painter.font());
    const QStringList lines = labelLines(text, box.width());
    if (lines.size() == 1) {
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
        return;
    }
    QRect line(box.left(), box.top() + captionPadding, box.width(), metrics.height());
    for (const QString &words : lines) {
        painter.drawText(line, Qt::AlignCenter | Qt::TextDontClip, words);
        line.translate(0, metrics.lineSpacing());
    }
}

/*
 * Draws a view matrix as a picture of two square panels side by side. The matrix is first
 * decomposed into angles, distance, pan, position and viewing direction, and both panels then draw
 * from that one result. Each panel places world units through the same scale around its own
 * origin, and the painter is shifted by one panel width between them, so both work in coordinates
 * that start at their own left edge.
 */
#include "CameraDiagram.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr int panelSize = 320;
constexpr float pixelsPerUnit = 20.0f;
constexpr double degreesPerRadian = 57.29577951308232;
const QColor backgroundColor(51, 51, 51);
const QColor groundColor(150, 150, 150);
const QColor houseColor(200, 60, 60);
const QColor treeColor(40, 200, 60);
const QColor cameraColor(255, 166, 0);

// Down is positive, as on the page, so heights must be passed negated: a height of 3 units lands
// 60 pixels above the origin.
QPointF onPanel(float across, float down, QPointF origin)
{
    return origin + QPointF(across * pixelsPerUnit, down * pixelsPerUnit);
}

void drawLabel(QPainter &painter, QPointF at, const QString &text)
{
    painter.setPen(Qt::white);
    painter.drawText(at, text);
}

void drawCamera(QPainter &painter, QPointF at, QPointF lookingAt)
{
    painter.setPen(QPen(cameraColor, 2, Qt::DashLine));
    painter.drawLine(at, lookingAt);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cameraColor);
    painter.drawEllipse(at, 6, 6);
}

// Looking down the y axis: x to the right, z down the page.
void drawTopView(QPainter &painter, const CameraDiagram::Camera &view,
                 const QVector3D &housePosition, const QVector3D &treePosition)
{
    const QPointF origin(panelSize / 2.0, panelSize / 2.0 - 40.0);
    painter.setPen(QPen(groundColor, 1));
    painter.drawLine(onPanel(-7, 0, origin), onPanel(7, 0, origin));
    painter.drawLine(onPanel(0, -5, origin), onPanel(0, 9, origin));
    drawLabel(painter, onPanel(6.4f, -0.3f, origin), "x");
    drawLabel(painter, onPanel(0.3f, 8.8f, origin), "z");
    painter.setPen(Qt::NoPen);
    painter.setBrush(houseColor);
    // The corner lies one unit before the centre on both axes, and 40 pixels are two units at
    // pixelsPerUnit, so the square stays centred only while that scale is 20.
    painter.drawRect(
        QRectF(onPanel(housePosition.x() - 1, housePosition.z() - 1, origin), QSizeF(40, 40)));
    painter.setBrush(treeColor);
    painter.drawEllipse(onPanel(treePosition.x(), treePosition.z(), origin), 12, 12);

    // The point the camera turns about, shifted by the pan: with no pan the dashed line ends at
    // the world origin.
    const QVector3D target = view.position + view.forward * view.distance;
    drawCamera(painter, onPanel(view.position.x(), view.position.z(), origin),
               onPanel(target.x(), target.z(), origin));
    drawLabel(painter, QPointF(12, panelSize - 36),
              QString("from above: turned %1\u00b0 about y").arg(view.angleY, 0, 'f', 0));
    drawLabel(painter, QPointF(12, panelSize - 16),
              QString("pan %1, %2 units").arg(view.panX, 0, 'f', 0).arg(view.panY, 0, 'f', 0));
}

// Seen from the side along the camera's own sideways axis: the horizontal
// distance from the y axis to the right, height up the page.
void drawSideView(QPainter &painter, const CameraDiagram::Camera &view)
{
    const QPointF origin(60.0, panelSize / 2.0 + 40.0);
    const float across = std::hypot(view.position.x(), view.position.z());
    const QVector3D target = view.position + view.forward * view.distance;
    const QVector3D outwards = QVector3D(view.position.x(), 0, view.position.z()).normalized();
    // The projection keeps its sign, which a plain length would lose: with the camera at x 3, z 4,
    // a target at x -3, z -4 gives -5 and is drawn left of the y axis. A camera on the y axis has
    // a zero outwards vector, which gives 0.
    const float targetAcross =
        QVector3D::dotProduct(QVector3D(target.x(), 0, target.z()), outwards);
    painter.setPen(QPen(groundColor, 2));
    painter.drawLine(onPanel(-1, 0, origin), onPanel(12, 0, origin));
    painter.setPen(QPen(groundColor, 1));
    painter.drawLine(onPanel(0, 1, origin), onPanel(0, -6, origin));
    drawLabel(painter, onPanel(0.3f, -5.6f, origin), "y");
    drawCamera(painter, onPanel(across, -view.position.y(), origin),
               onPanel(targetAcross, -target.y(), origin));
    drawLabel(painter, QPointF(12, panelSize - 36),
              QString("from the side: tilted %1\u00b0 down").arg(view.angleX, 0, 'f', 0));
    drawLabel(painter, QPointF(12, panelSize - 16),
              QString("distance %1 units along the view").arg(view.distance, 0, 'f', 0));
}

} // namespace

CameraDiagram::Camera CameraDiagram::decompose(const QMatrix4x4 &viewMatrix)
{
    Camera view;
    // In Rx * Ry, row 1 and row 2 of column 1 hold the cosine and sine of angleX, and row 0 holds
    // those of angleY in columns 0 and 2. atan2 keeps the quadrant, so a turn of 200 degrees reads
    // back as -160.
    view.angleX = float(std::atan2(viewMatrix(2, 1), viewMatrix(1, 1)) * degreesPerRadian);
    view.angleY = float(std::atan2(viewMatrix(0, 2), viewMatrix(0, 0)) * degreesPerRadian);
    // The translation is the leftmost factor, so the rotations leave the last column alone and its
    // entries need only their signs undone.
    view.distance = -viewMatrix(2, 3);
    view.panX = viewMatrix(0, 3);
    view.panY = -viewMatrix(1, 3);
    const QMatrix4x4 inverse = viewMatrix.inverted();
    // The camera sits at the origin of view space and looks down its negative z axis; mapVector
    // leaves the translation out, as a direction needs.
    view.position = inverse.map(QVector3D(0, 0, 0));
    view.forward = inverse.mapVector(QVector3D(0, 0, -1)).normalized();
    return view;
}

QImage CameraDiagram::draw(const QMatrix4x4 &viewMatrix, const QVector3D &housePosition,
                           const QVector3D &treePosition)
{
    const Camera view = decompose(viewMatrix);
    QImage picture(2 * panelSize, panelSize, QImage::Format_RGB888);
    picture.fill(backgroundColor);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Named, so that the labels do not depend on the machine's default font.
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    drawTopView(painter, view, housePosition, treePosition);
    painter.translate(panelSize, 0);
    painter.setPen(QPen(groundColor, 1));
    painter.drawLine(0, 0, 0, panelSize);
    drawSideView(painter, view);
    return picture;
}

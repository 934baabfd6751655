#include "model/ModelFraming.h"

#include "geometry/TexturedObject.h"

#include <QtMath>
#include <cmath>

namespace {

// The house's shell stands 0.15 units out of it.
constexpr float builtInShellOffset = 0.15f;
// The ground reaches this far beyond the footprint's larger side.
constexpr float groundMargin = 1.5f;
// How far below the lowest point the ground lies, in radii: far more than
// the depth buffer resolves at any distance the planes allow, far less than
// a pixel at the framed view.
constexpr float groundHair = 1.0e-3f;
// The near plane never comes closer than this share of the drawn radius,
// so that the depth buffer keeps its resolution when the camera is inside.
constexpr float nearestShare = 1.0e-3f;
// A point too small to see still gets a sphere that the planes can hold.
constexpr float smallestRadius = 1.0e-6f;

} // namespace

ModelFraming::ModelFraming(const QVector3D &minimum, const QVector3D &maximum)
    : boxMinimum(minimum), boxMaximum(maximum), sphereCentre((minimum + maximum) / 2.0f),
      sphereRadius(qMax((maximum - minimum).length() / 2.0f, smallestRadius))
{
}

float ModelFraming::scale() const
{
    return distance(1.0f) / builtInDistance;
}

// A sphere of radius r centred d away on the line of sight looks r / sqrt(d² - r²)
// wide, as a tangent, from its centre to its edge.
float ModelFraming::distance(float aspect) const
{
    const double halfHeight = std::tan(qDegreesToRadians(double(verticalFieldOfView) / 2.0));
    const double halfSmaller = halfHeight * qMin(1.0, double(aspect));
    const double tangent = double(sphereShare) * halfSmaller;
    return float(double(sphereRadius) * std::sqrt(1.0 + 1.0 / (tangent * tangent)));
}

CameraRotator::Framing ModelFraming::cameraFraming(float aspect) const
{
    CameraRotator::Framing framing;
    framing.pivot = sphereCentre;
    framing.distance = distance(aspect);
    framing.angleX = startTilt;
    framing.angleY = startTurn;
    framing.panX = 0.0f;
    framing.panY = 0.0f;
    framing.stepScale = scale();
    return framing;
}

float ModelFraming::drawnRadius() const
{
    const float halfSide = groundSide() / 2.0f;
    const float below = sphereCentre.y() - boxMinimum.y();
    const float groundCorner = std::sqrt(2.0f * halfSide * halfSide + below * below);
    // A little beyond, so that nothing drawn ends on a plane.
    return 1.05f * qMax(sphereRadius, groundCorner);
}

ModelFraming::Planes ModelFraming::planes(float distance) const
{
    const float reach = drawnRadius();
    const float nearPlane = qMax(distance - reach, nearestShare * reach);
    return {nearPlane, qMax(distance + reach, 2.0f * nearPlane)};
}

QVector3D ModelFraming::lightPosition() const
{
    return sphereCentre + TexturedObject::defaultLight * scale();
}

float ModelFraming::shellOffset() const
{
    return builtInShellOffset * scale();
}

float ModelFraming::groundSide() const
{
    const QVector3D size = boxMaximum - boxMinimum;
    return groundMargin * qMax(qMax(size.x(), size.z()), sphereRadius);
}

QVector3D ModelFraming::groundCentre() const
{
    return QVector3D(sphereCentre.x(), boxMinimum.y() - groundHair * sphereRadius,
                     sphereCentre.z());
}

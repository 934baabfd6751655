#pragma once

#include "Mesh.h"

#include <QPointF>
#include <QVector2D>
#include <QVector3D>
#include <QVector>

// A convex polygon in the (z, y) plane swept along x from xMin to xMax. Every
// part of the house is one: boxes, the gable and the sloped roof slabs share
// one way to be meshed and one way to be grown for the outline.
class Prism
{
public:
    // The section's points as QPointF(z, y), convex, in either order.
    Prism(const QVector<QPointF> &section, float xMin, float xMax);

    static Prism box(const QVector3D &min, const QVector3D &max);
    // The smallest prism holding them all: the convex hull of their sections
    // swept over their joint x range.
    static Prism hullOf(const QVector<Prism> &prisms);

    // Every face pushed out by margin along its normal.
    Prism inflated(float margin) const;

    // Flat shaded, wound counter-clockwise seen from outside.
    void addTo(Mesh &mesh, const QVector2D &texCoord) const;

private:
    QVector3D corner(float x, const QPointF &sectionPoint) const;
    QVector3D centre() const;
    void addFace(Mesh &mesh, const QVector<QVector3D> &face, const QVector2D &texCoord) const;

    QVector<QPointF> section; // counter-clockwise in (z, y)
    float xMin;
    float xMax;
};

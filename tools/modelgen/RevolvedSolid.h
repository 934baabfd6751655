#pragma once

#include "Mesh.h"

#include <QVector2D>
#include <QVector>

#include <array>

// A closed solid turned about the vertical axis, smooth shaded: every
// position carries the average of the normals of the faces around it, so
// that moving each position along its normal grows a shell around the solid.
class RevolvedSolid
{
public:
    struct Ring
    {
        float radius;
        float height;
        // Every other point of the ring is drawn in by this fraction of the
        // radius, which turns a round rim into branch tips.
        float notch = 0.0f;
    };

    // The profile runs from the top of the axis down the outside to the
    // bottom of the axis; the first and last rings have radius 0.
    RevolvedSolid(const QVector<Ring> &profile, int segments, float turn);

    // Appends the solid; with offset non-zero every position is first moved
    // that far along its normal.
    void addTo(Mesh &mesh, const QVector2D &texCoord, float offset = 0.0f) const;

private:
    QVector3D ringPoint(const Ring &ring, int segment) const;
    int index(int ring, int segment) const;
    QVector<QVector3D> points() const;
    QVector<std::array<int, 3>> triangles() const;
    QVector<QVector3D> averagedNormals(const QVector<QVector3D> &points,
                                       const QVector<std::array<int, 3>> &triangles) const;

    QVector<Ring> profile;
    int segments;
    float turn;
};

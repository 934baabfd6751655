#pragma once

#include "ScreenProjection.h"

#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>
#include <QtMath>
#include <cmath>

// The camera the tests expect for a model, from the rule alone: it orbits
// the centre of the model's box, tilted 15 degrees and turned 40 as the
// built-in start view is, at the distance where the box's bounding sphere
// fills four fifths of the window's smaller side through the 50 degree
// vertical field of view.
struct ModelPose
{
    QVector3D centre;
    float radius;
    QSize size;

    ModelPose(const QVector3D &minimum, const QVector3D &maximum, const QSize &size)
        : centre((minimum + maximum) / 2), radius((maximum - minimum).length() / 2), size(size)
    {
    }

    // The sphere's edge seen from its centre's line of sight at distance d
    // lies at the tangent r / sqrt(d² - r²) from the axis.
    static float distanceFor(float radius, float aspect)
    {
        const double halfSmaller = std::tan(qDegreesToRadians(25.0)) * qMin(1.0, double(aspect));
        const double tangent = 0.8 * halfSmaller;
        return float(radius * std::sqrt(1.0 + 1.0 / (tangent * tangent)));
    }

    float aspect() const { return float(size.width()) / float(size.height()); }
    float distance() const { return distanceFor(radius, aspect()); }
    // The model's unit: the square window's distance over the built-in 10.
    float scale() const { return distanceFor(radius, 1.0f) / 10.0f; }
    QVector3D light() const { return centre + QVector3D(-2.0f, 3.0f, 3.5f) * scale(); }

    QMatrix4x4 viewMatrix() const
    {
        QMatrix4x4 view;
        view.translate(0, 0, -distance());
        view.rotate(15.0f, 1, 0, 0);
        view.rotate(40.0f, 0, 1, 0);
        view.translate(-centre);
        return view;
    }

    // Planes far enough apart for these tests' use: only x and y are read.
    ScreenProjection screen() const
    {
        QMatrix4x4 projection;
        projection.perspective(50.0f, aspect(), distance() / 100.0f, distance() * 100.0f);
        return ScreenProjection{projection * viewMatrix(), size};
    }
};

#pragma once

#include "app/ScreenSpaceOutline.h"

#include <QtGlobal>

enum class OutlineMethod
{
    // A slightly larger copy of the object where the stencil is not 1.
    Shell,
    // A band of constant width round the silhouette, by jump flooding.
    ScreenSpace
};

// How the frame outlines the selected object.
struct OutlineStyle
{
    OutlineMethod method = OutlineMethod::Shell;
    // Both methods on one frame: the shell on the left half, the screen-space
    // band on the right.
    bool split = false;
    // The screen-space band's width, in logical pixels.
    int width = ScreenSpaceOutline::defaultWidth;
    qreal pixelRatio = 1.0;

    float deviceWidth() const { return float(width * pixelRatio); }
};

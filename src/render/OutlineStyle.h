#pragma once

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
    // The screen-space band's widths, in logical pixels; its device width
    // follows the pixel ratio.
    static constexpr int minimumWidth = 1;
    static constexpr int maximumWidth = 64;
    static constexpr int defaultWidth = 8;

    OutlineMethod method = OutlineMethod::Shell;
    // Both methods on one frame: the shell on the left half, the screen-space
    // band on the right.
    bool split = false;
    // The screen-space band's width, in logical pixels.
    int width = defaultWidth;
    qreal pixelRatio = 1.0;

    float deviceWidth() const { return float(width * pixelRatio); }
};

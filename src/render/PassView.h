#pragma once

// What the window shows, chosen with the keys 1 to 6: the frame, or one of
// the passes that build it.
enum class PassView
{
    Frame = 1,
    Stencil,
    // The outline's own pass: the shell, or the flood's distance to the
    // silhouette.
    Outline,
    Band,
    PickImage,
    DistanceField
};

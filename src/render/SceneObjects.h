#pragma once

#include <QMatrix4x4>
#include <QRect>
#include <QSize>
#include <array>

// The selectable objects of what the window shows, the built-in scene or a
// model, as the frame's passes draw them. Objects are counted from 0. Each
// draw binds what it needs and sets no GL state beyond its program's
// uniforms and the vertex attributes it feeds; the passes set the rest.
class SceneObjects
{
public:
    // A pixel of the pick image.
    using PickPixel = std::array<unsigned char, 3>;

    virtual ~SceneObjects() = default;

    virtual int objectCount() const = 0;
    // The ground and every object but `selected`, lit and textured.
    virtual void drawUnselected(const QMatrix4x4 &projView, int selected) = 0;
    virtual void drawSelected(const QMatrix4x4 &projView, int selected) = 0;
    // The selected object's shell, in the outline program's colour.
    virtual void drawShell(const QMatrix4x4 &projView, int selected) = 0;
    // The selected object in opaque white, for the screen-space outline's mask.
    virtual void drawSilhouette(const QMatrix4x4 &projView, int selected) = 0;
    // The device pixels of a `viewport` that the selected object can cover.
    virtual QRect coveredPixels(const QMatrix4x4 &projView, int selected,
                                const QSize &viewport) const = 0;
    // Every selectable object in its own opaque colour; the ground is not.
    virtual void drawPickColours(const QMatrix4x4 &projView) = 0;
    // The object a pick pixel shows, or -1 for none.
    virtual int objectOf(const PickPixel &pixel) const = 0;
};

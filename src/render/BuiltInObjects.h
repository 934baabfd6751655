#pragma once

#include "render/SceneObjects.h"

#include <QOpenGLShaderProgram>

class OutlineObject;
class TexturedObject;

// The built-in scene's two objects, the house (0) and the spruce (1), with
// their shells and the ground. Everything belongs to the window; the pick
// image shows the house pure red and the spruce pure green.
class BuiltInObjects : public SceneObjects
{
public:
    struct Parts
    {
        TexturedObject *ground = nullptr;
        TexturedObject *house = nullptr;
        TexturedObject *tree = nullptr;
        OutlineObject *houseOutline = nullptr;
        OutlineObject *treeOutline = nullptr;
        QOpenGLShaderProgram *defaultProgram = nullptr;
    };

    BuiltInObjects() = default;
    // Needs the parts' context current; looks up the pick switches.
    explicit BuiltInObjects(const Parts &parts);

    int objectCount() const override { return 2; }
    void drawUnselected(const QMatrix4x4 &projView, int selected) override;
    void drawSelected(const QMatrix4x4 &projView, int selected) override;
    void drawShell(const QMatrix4x4 &projView, int selected) override;
    void drawSilhouette(const QMatrix4x4 &projView, int selected) override;
    QRect coveredPixels(const QMatrix4x4 &projView, int selected,
                        const QSize &viewport) const override;
    void drawPickColours(const QMatrix4x4 &projView) override;
    int objectOf(const PickPixel &pixel) const override;

private:
    TexturedObject *object(int index) const;
    void drawInPickColour(TexturedObject *object, const QMatrix4x4 &projView,
                          const QVector3D &colour);

    Parts parts;
    int pickColorLocation = -1;
    int clickLocation = -1;
};
